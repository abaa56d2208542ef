/*
 * Keeps a folder tree flattened into FEntries, where the entries below a folder follow it directly
 * and have a higher level. Rebuild reads the fixed part of the tree; SelectIDList walks down a
 * path with FindOrAdd and inserts temporary entries where it has none. Both, like Change, finish
 * with EntriesChanged, which brings the control's strings and its chosen index back in step with
 * FEntries. Drawing and dropping then look the entry up by that index. Inserting and removing
 * shift positions, so an index must be found again afterwards, while pointers to entries that stay
 * remain valid.
 */
#include "materials/shell/ShellComboBox.h"

#include "materials/shell/ShellVerbs.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/SystemImageList.h"

#include <QDropEvent>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int IndentPerLevel = 12;
constexpr int IconTextGap = 4;
constexpr int MinItemHeight = 18;

// The lists of the first 0 .. Count items of List.
std::vector<TItemIDList> Prefixes(const TItemIDList& list)
{
    std::vector<TItemIDList> prefixes(static_cast<size_t>(list.Count() + 1));
    prefixes.back() = list;
    // Works from the full list upwards: for three items, prefixes[3] is the list, [2] its parent
    // and [1] the parent of that. Index 0 is set apart, so a list without items gives just the
    // desktop.
    for (int level = list.Count() - 1; level > 0; --level)
        prefixes[static_cast<size_t>(level)] = ParentIDList(prefixes[static_cast<size_t>(level + 1)]);
    prefixes.front() = TItemIDList::Desktop();
    return prefixes;
}

// The folder an entry's children lie in (the desktop for the desktop's entry).
std::optional<TShellFolder> FolderOf(TShellComboItem& entry)
{
    return entry.GetLevel() == 0 ? std::optional<TShellFolder>(TShellFolder()) : TShellFolder::Bind(entry.GetAbsoluteIDList());
}

} // namespace

VCL_DEFINE_CLASS(TShellComboBox, "TShellComboBox")

TShellComboBox::TShellComboBox(vcl::TComponent* owner) : vcl::TCustomComboBox(owner)
{
    SetStyle(vcl::TComboBoxStyle::csOwnerDrawVariable);
    setAcceptDrops(true);
    Rebuild();
}

TShellComboBox::~TShellComboBox() = default;

void TShellComboBox::Rebuild()
{
    RemoveTemporaries();
    if (FEntries.empty()) {
        // The desktop's entry has the desktop directory as its relative list, though its absolute
        // list is the desktop itself. IsValid asks for a relative list that is not null, hence the
        // replacement.
        TItemIDList desktopFolder = GetSpecialFolderIDList(sfDesktopDirectory);
        if (desktopFolder.IsNull())
            desktopFolder = TItemIDList::Desktop();
        FEntries.push_back(std::make_unique<TShellComboItem>(FEntries, nullptr, TItemIDList::Desktop(), std::move(desktopFolder), false));
    }
    const TShellComboItem* chosen = ItemIndex() >= 0 && ItemIndex() < EntryCount() ? Entry(ItemIndex()) : nullptr;
    ReadChildren(0);
    // Looked up only after ReadChildren(0), which may have put another folder in first place.
    const std::vector<int> children = Children(0);
    if (!children.empty())
        ReadChildren(children.front());
    // Only the address is compared, because ReadChildren may have removed the entry. If it is
    // gone, the desktop at 0 is chosen.
    const auto it = std::find_if(FEntries.begin(), FEntries.end(), [chosen](const auto& p) { return p.get() == chosen; });
    EntriesChanged(it == FEntries.end() ? 0 : static_cast<int>(it - FEntries.begin()));
}

// Relies on the order of FEntries: for the levels 0, 1, 2, 2, 1 the subtree of index 1 ends at 4
// and that of index 0 at 5.
int TShellComboBox::SubtreeEnd(int index) const
{
    const int level = Entry(index)->GetLevel();
    int end = index + 1;
    while (end < EntryCount() && Entry(end)->GetLevel() > level)
        ++end;
    return end;
}

std::vector<int> TShellComboBox::Children(int index) const
{
    std::vector<int> children;
    for (int child = index + 1; child < SubtreeEnd(index); ++child)
        if (Entry(child)->Parent() == Entry(index))
            children.push_back(child);
    return children;
}

void TShellComboBox::ReadChildren(int index)
{
    TShellComboItem* parent = Entry(index);
    const std::optional<TShellFolder> folder = FolderOf(*parent);
    // A folder that cannot be opened keeps the entries it has.
    if (!folder)
        return;
    TShellEnumFlags flags{TShellEnumFlag::Folders};
    if (FIncludeHidden)
        flags.Include(TShellEnumFlag::IncludeHidden);
    std::vector<TItemIDList> found;
    for (TItemIDList& relative : folder->EnumObjects(flags))
        if (ShowsShellItem(parent->GetAbsoluteIDList(), relative, FShVirtuaItems))
            found.push_back(std::move(relative));
    std::stable_sort(found.begin(), found.end(), [&folder](const TItemIDList& a, const TItemIDList& b) {
        // A comparison that fails counts as equal, and the stable sort then leaves the two in the
        // order they were enumerated.
        return folder->CompareIDs(0, a, b).value_or(0) < 0;
    });

    // The old children, each with the entries below it.
    const auto first = FEntries.begin() + index + 1;
    const auto last = FEntries.begin() + SubtreeEnd(index);
    std::vector<TShellComboList> blocks;
    for (auto it = first; it != last; ++it) {
        // The entry right after the parent is a direct child, so a block exists before anything is
        // pushed into it. Grandchildren join the block of the child above them.
        if ((*it)->Parent() == parent)
            blocks.emplace_back();
        blocks.back().push_back(std::move(*it));
    }
    // Only emptied pointers are erased here; the entries themselves now belong to the blocks.
    FEntries.erase(first, last);
    // Equal entries stay with what lies below them, new ones come, stale ones go.
    TShellComboList merged;
    for (TItemIDList& relative : found) {
        const auto same = std::find_if(blocks.begin(), blocks.end(), [&](const TShellComboList& block) {
            return !block.empty() && folder->CompareIDs(0, block.front()->RelativeIDList(), relative) == 0;
        });
        if (same != blocks.end()) {
            // Moves the pointers, not the entries, so the Parent of everything further down stays
            // valid. The emptied block is passed over in later searches, and blocks that nothing
            // claims are destroyed with their entries on return.
            std::move(same->begin(), same->end(), std::back_inserter(merged));
            same->clear();
            continue;
        }
        // Must be built before relative is moved into the new entry.
        TItemIDList absolute = ConcatIDLists(parent->GetAbsoluteIDList(), relative);
        merged.push_back(std::make_unique<TShellComboItem>(FEntries, parent, std::move(absolute), std::move(relative), false));
    }
    FEntries.insert(FEntries.begin() + index + 1, std::make_move_iterator(merged.begin()), std::make_move_iterator(merged.end()));
}

int TShellComboBox::FindOrAdd(const TItemIDList& list)
{
    const std::vector<TItemIDList> prefixes = Prefixes(list);
    int current = 0;
    for (int level = 1; level <= list.Count(); ++level) {
        TShellComboItem* parent = Entry(current);
        const std::optional<TShellFolder> folder = FolderOf(*parent);
        if (!folder)
            return -1;
        const TItemIDList relative = LastItem(prefixes[static_cast<size_t>(level)]);
        int found = -1;
        // Without a child that sorts after the new one, it goes behind the whole subtree. With
        // children at 2 and 5 and the end at 7, a folder sorting between them goes in at 5, after
        // all that lies below the first.
        int insertAt = SubtreeEnd(current);
        for (const int child : Children(current)) {
            const std::optional<int> order = folder->CompareIDs(0, Entry(child)->RelativeIDList(), relative);
            if (!order)
                return -1;
            if (*order == 0) {
                found = child;
                break;
            }
            if (*order > 0) {
                insertAt = child;
                break;
            }
        }
        if (found < 0) {
            // The indexes from insertAt on shift, so the next level asks for Children and
            // SubtreeEnd again.
            FEntries.insert(FEntries.begin() + insertAt,
                            std::make_unique<TShellComboItem>(FEntries, parent, prefixes[static_cast<size_t>(level)], relative, true));
            found = insertAt;
        }
        current = found;
    }
    return current;
}

// What lies below a temporary entry is temporary too, so removing them leaves no entry without its
// parent.
void TShellComboBox::RemoveTemporaries(int index)
{
    const int first = index < 0 ? 0 : index + 1;
    const int last = index < 0 ? EntryCount() : SubtreeEnd(index);
    FEntries.erase(std::remove_if(FEntries.begin() + first, FEntries.begin() + last, [](const auto& p) { return p->Temporary(); }),
                   FEntries.begin() + last);
}

void TShellComboBox::SelectIDList(const TItemIDList& list)
{
    const int chosen = ItemIndex();
    if (chosen >= 0 && chosen < EntryCount() && Entry(chosen)->GetAbsoluteIDList() == list)
        return;
    // Done before the search, so that the entries added for an earlier path are gone when the new
    // path is laid out.
    RemoveTemporaries();
    const int index = FindOrAdd(list);
    EntriesChanged(index < 0 ? ItemIndex() : index);
}

TItemIDList TShellComboBox::GetSelectedIDList() const
{
    const int chosen = ItemIndex();
    return chosen >= 0 && chosen < EntryCount() ? Entry(chosen)->GetAbsoluteIDList() : TItemIDList();
}

void TShellComboBox::Change()
{
    const int chosen = ItemIndex();
    if (chosen >= 0 && chosen < EntryCount()) {
        TShellComboItem* entry = Entry(chosen);
        // Looking at the next entry is enough, since a first child directly follows its parent.
        const bool firstChildTemporary = chosen + 1 < EntryCount() && Entry(chosen + 1)->Parent() == entry && Entry(chosen + 1)->Temporary();
        if (!entry->Temporary())
            RemoveTemporaries();
        else if (firstChildTemporary)
            RemoveTemporaries(chosen);
        // The position is asked for again because entries above may have gone: with two temporary
        // entries at 2 and 3, choosing the lasting entry at 4 moves it to 2. The chosen entry
        // itself survives either removal.
        EntriesChanged(entry->GetIndex());
        if (FTreeLink)
            FTreeLink->SelectIDList(entry->GetAbsoluteIDList());
    }
    vcl::TCustomComboBox::Change();
}

void TShellComboBox::EntriesChanged(int chosen)
{
    vcl::TStrings* strings = Items();
    strings->BeginUpdate();
    strings->Clear();
    // One empty string for each entry keeps ItemIndex usable as an index into FEntries. The choice
    // is set last, when the strings it refers to exist.
    for (int i = 0; i < EntryCount(); ++i)
        strings->Add(QString());
    strings->EndUpdate();
    SetItemIndex(chosen);
}

void TShellComboBox::MeasureItem(int index, int& height)
{
    vcl::TCustomComboBox::MeasureItem(index, height);
    // The height may be negative, hence the absolute value. 20 gives 24; 12 gives 14, which is
    // raised to 18.
    height = std::max(MinItemHeight, static_cast<int>(std::lround(std::abs(Canvas()->Font()->Height()) * 1.2)));
}

void TShellComboBox::DrawItem(int index, const vcl::TRect& rect, vcl::TOwnerDrawState state)
{
    vcl::TCanvas& canvas = *Canvas();
    const bool selected = state.Contains(vcl::TOwnerDrawStateFlag::odSelected);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(selected ? vcl::clHighlight : vcl::clWindow);
    canvas.Font()->SetColor(selected ? vcl::clHighlightText : vcl::clWindowText);
    canvas.FillRect(rect);
    // The background is painted first, so a field with nothing chosen is still cleared.
    if (index < 0 || index >= EntryCount())
        return;
    TShellComboItem* entry = Entry(index);
    const bool field = state.Contains(vcl::TOwnerDrawStateFlag::odComboBoxEdit);
    // In the list, an entry of level 2 starts at Left + 26; in the field it starts at Left + 2
    // whatever its level.
    const int x = rect.Left + 2 + (field ? 0 : IndentPerLevel * entry->GetLevel());
    const int height = rect.Bottom - rect.Top;
    vcl::TImageList* images = vcl::SystemSmallImages();
    images->Draw(canvas, x, rect.Top + (height - images->Height()) / 2, selected ? entry->GetOpenIconIndex() : entry->GetIconIndex());
    const QString path = entry->GetLevel() > 0 ? entry->GetPath() : QString();
    const QString text = field && !path.isEmpty() ? path : entry->GetDisplayName();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.TextOut(x + images->Width() + IconTextGap, rect.Top + (height - canvas.TextHeight(text)) / 2, text);
    if (state.Contains(vcl::TOwnerDrawStateFlag::odFocused))
        canvas.DrawFocusRect(rect);
}

QString TShellComboBox::DropFolder()
{
    const int chosen = ItemIndex();
    if (chosen < 0 || chosen >= EntryCount())
        return QString();
    TShellComboItem* entry = Entry(chosen);
    // The desktop is not asked for the drop attribute; other entries without it give an empty
    // folder.
    return entry->GetLevel() == 0 || entry->HasAttribute(saDropTarget) ? entry->GetPath() : QString();
}

// The three drag handlers differ in the last argument, which is true only for the drop. Each works
// out the folder anew and hands what TakeShellFileDrop does not take to the base class.
void TShellComboBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!TakeShellFileDrop(event, DropFolder(), false))
        vcl::TCustomComboBox::dragEnterEvent(event);
}

void TShellComboBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (!TakeShellFileDrop(event, DropFolder(), false))
        vcl::TCustomComboBox::dragMoveEvent(event);
}

void TShellComboBox::dropEvent(QDropEvent* event)
{
    if (!TakeShellFileDrop(event, DropFolder(), true))
        vcl::TCustomComboBox::dropEvent(event);
}

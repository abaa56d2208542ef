#include "materials/shell/ShellTreeView.h"

#include "materials/shell/DeviceChangeData.h"
#include "materials/shell/ShellDragObject.h"
#include "materials/shell/ShellDropJob.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/SystemImageList.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

using namespace vcl;

namespace {

TShDirSettleTimes& WatcherSettleTimes()
{
    static TShDirSettleTimes times;
    return times;
}

// The watcher's filter: folder names.
constexpr uint32_t FolderNameFilter = 2;
// The earlier selections kept.
constexpr size_t BackListLength = 9;

// Visits Node and the nodes below it, parents first, while Visit answers True; whether
// it went through. (Walking by index: finding a node's next sibling counts its way there.)
template <class TVisit>
bool ForEachNode(TTreeNode* node, const TVisit& visit)
{
    if (node == nullptr)
        return true;
    if (!visit(node))
        return false;
    for (int i = 0; i < node->Count(); ++i)
        if (!ForEachNode(node->Item(i), visit))
            return false;
    return true;
}

// The folders of the nodes the tree shows, the node's own and those below its expanded
// nodes: an expanded node's folder for the objects it lists, a collapsed one's for its
// children mark, which a first subfolder made or the last one removed changes.
void AddShownFolders(TTreeNode* node, QStringList& folders)
{
    if (node == nullptr)
        return;
    if (const QString path = TShellTreeView::ItemOf(node)->GetPath(); !path.isEmpty())
        folders << path;
    if (node->Expanded())
        for (int i = 0; i < node->Count(); ++i)
            AddShownFolders(node->Item(i), folders);
}

} // namespace

VCL_DEFINE_CLASS(TShellTreeView, "TShellTreeView")

TShellTreeView::TShellTreeView(TComponent* owner) : TCustomTreeView(owner)
{
    UseSystemLinkOverlay();
    SetImages(SystemSmallImages());
    FWatcher = std::make_unique<TShDirWatcher>(
        QStringList(), FolderNameFilter, [this](TShDirWatcher&, const TDeviceChangeData& data) { DeviceChanged(data); },
        [this](TShDirWatcher&) { FoldersChanged(); }, WatcherSettleTimes());
    TShellCtrlList::Instance().Add(*this);
    CreateRoot();
}

TShellTreeView::~TShellTreeView()
{
    TShellCtrlList::Instance().Remove(*this);
    SetShellComboBox(nullptr);
    SetShellListView(nullptr);
    FWatcher->Stop();
    FWatcher.reset();
    // The drops in progress end before the nodes go.
    FDropJobs.clear();
    Items()->Clear();
}

void TShellTreeView::SetWatcherSettleTimes(TShDirSettleTimes times)
{
    WatcherSettleTimes() = times;
}

TShellFolderItem* TShellTreeView::ItemOf(const TTreeNode* node)
{
    return node ? static_cast<TShellFolderItem*>(node->Data()) : nullptr;
}

void TShellTreeView::CreateRoot()
{
    auto item = TShellFolderItem::Desktop();
    TTreeNode* root = Items()->AddChild(nullptr, item->GetDisplayName());
    root->SetData(item.get());
    root->SetImageIndex(item->GetIconIndex());
    root->SetSelectedIndex(item->GetOpenIconIndex());
    item.release()->AttachNode(root);
    root->SetHasChildren(true);
    root->SetExpanded(true);
    if (TTreeNode* first = root->GetFirstChild())
        first->SetExpanded(true);
    SetSelected(root);
}

// ---------------------------------------------------------------------------------------
// Children

std::optional<TShellFolder> TShellTreeView::FolderOf(TTreeNode* node)
{
    TShellFolderItem* item = ItemOf(node);
    if (item == nullptr)
        return std::nullopt;
    if (item->GetLevel() == 0)
        return TShellFolder();
    return TShellFolder::Bind(item->GetAbsoluteIDList());
}

std::optional<int> TShellTreeView::CompareChildren(const TShellFolder& folder, const TItemIDList& a, const TItemIDList& b)
{
    return folder.CompareIDs(0, a, b);
}

std::vector<TItemIDList> TShellTreeView::ChildrenOf(TShellFolderItem& item, const TShellFolder& folder) const
{
    TShellEnumFlags flags{TShellEnumFlag::Folders};
    if (FIncludeHidden)
        flags.Include(TShellEnumFlag::IncludeHidden);
    std::vector<TItemIDList> children = folder.EnumObjects(flags);
    const TItemIDList& parent = item.GetAbsoluteIDList();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const TItemIDList& child) { return !ShowsShellItem(parent, child, FShVirtuaItems); }),
                   children.end());
    std::sort(children.begin(), children.end(), [&folder](const TItemIDList& a, const TItemIDList& b) {
        return CompareChildren(folder, a, b).value_or(0) < 0;
    });
    return children;
}

TTreeNode* TShellTreeView::AddNode(TTreeNode* parent, TTreeNode* before, const TItemIDList& relative)
{
    auto item = std::make_unique<TShellFolderItem>(ItemOf(parent)->GetAbsoluteIDList(), relative);
    TTreeNode* node = before ? Items()->Insert(before, item->GetDisplayName()) : Items()->AddChild(parent, item->GetDisplayName());
    node->SetData(item.get());
    node->SetImageIndex(item->GetIconIndex());
    node->SetSelectedIndex(item->GetOpenIconIndex());
    item.release()->SetNode(node);
    return node;
}

void TShellTreeView::MarkNodes(const std::vector<TTreeNode*>& nodes)
{
    for (TTreeNode* node : nodes)
        ItemOf(node)->PrepareMarks();
    // Each mark costs a few system calls; the pool's threads look them up side by side.
    const std::vector<uint32_t> attributes = QtConcurrent::blockingMapped<std::vector<uint32_t>>(
        nodes, [](TTreeNode* node) { return ItemOf(node)->MarkAttributes(); });
    for (size_t i = 0; i < nodes.size(); ++i)
        TShellFolderItem::ApplyMarks(nodes[i], attributes[i]);
}

void TShellTreeView::ReadChildren(TTreeNode* node)
{
    const std::optional<TShellFolder> folder = FolderOf(node);
    if (!folder) {
        node->DeleteChildren();
        return;
    }
    const std::vector<TItemIDList> children = ChildrenOf(*ItemOf(node), *folder);
    Items()->BeginUpdate();
    // One pass over both sorted lists: equal items keep their node.
    std::vector<TTreeNode*> added;
    int at = 0;
    size_t next = 0;
    while (at < node->Count() && next < children.size()) {
        TTreeNode* current = node->Item(at);
        const std::optional<int> order = CompareChildren(*folder, ItemOf(current)->RelativeIDList(), children[next]);
        if (order && *order == 0) {
            ++at;
            ++next;
        } else if (order && *order > 0) {
            added.push_back(AddNode(node, current, children[next++]));
            ++at;
        } else {
            current->Delete();
        }
    }
    while (node->Count() > at)
        node->GetLastChild()->Delete();
    for (; next < children.size(); ++next)
        added.push_back(AddNode(node, nullptr, children[next]));
    MarkNodes(added);
    Items()->EndUpdate();
}

bool TShellTreeView::CanExpand(TTreeNode* node)
{
    if (Destroying())
        return false;
    TShellFolderItem* item = ItemOf(node);
    if (FMouseState == TMouseState::Dragging && item->GetLevel() > 1 && item->GetItemType() == itVirtual)
        return false;
    ReadChildren(node);
    if (node->Count() == 0) {
        node->SetHasChildren(false);
        return false;
    }
    return TCustomTreeView::CanExpand(node);
}

void TShellTreeView::Expand(TTreeNode* node)
{
    TCustomTreeView::Expand(node);
    WatchShownFolders();
}

void TShellTreeView::Collapse(TTreeNode* node)
{
    TCustomTreeView::Collapse(node);
    WatchShownFolders();
}

void TShellTreeView::Delete(TTreeNode* node)
{
    TCustomTreeView::Delete(node);
    const auto forget = [node](std::vector<TTreeNode*>& list) { list.erase(std::remove(list.begin(), list.end(), node), list.end()); };
    forget(FBackList);
    forget(FForwardList);
    if (FLastSelected == node)
        FLastSelected = nullptr;
    if (FPressedNode == node)
        FPressedNode = nullptr;
    if (FHoverNode == node)
        FHoverNode = nullptr;
    delete ItemOf(node);
    node->SetData(nullptr);
}

void TShellTreeView::RefreshTree()
{
    Items()->BeginUpdate();
    if (TTreeNode* root = Items()->GetFirstNode())
        RefreshNode(root);
    Items()->EndUpdate();
    WatchShownFolders();
}

void TShellTreeView::RefreshNode(TTreeNode* node)
{
    ReadChildren(node);
    std::vector<TTreeNode*> leaves;
    for (int i = 0; i < node->Count(); ++i) {
        TTreeNode* child = node->Item(i);
        if (child->Expanded() || child->Count() > 0)
            RefreshNode(child);
        else
            leaves.push_back(child);
    }
    MarkNodes(leaves);
}

void TShellTreeView::SetIncludeHidden(bool includeHidden)
{
    if (includeHidden == FIncludeHidden)
        return;
    FIncludeHidden = includeHidden;
    RefreshTree();
    PassSettingsOn();
}

void TShellTreeView::SetShVirtuaItems(TShVirtuaItems items)
{
    if (items == FShVirtuaItems)
        return;
    FShVirtuaItems = items;
    RefreshTree();
    PassSettingsOn();
}

// ---------------------------------------------------------------------------------------
// Selection, paths and finding nodes

bool TShellTreeView::CanChange(TTreeNode* node)
{
    if (Destroying() || FMouseState == TMouseState::LeftPressed || FMouseState == TMouseState::RightPressed)
        return false;
    return TCustomTreeView::CanChange(node);
}

void TShellTreeView::Change(TTreeNode* node)
{
    if (FLastSelected && FLastSelected != node && (FBackList.empty() || FBackList.back() != FLastSelected)) {
        FBackList.push_back(FLastSelected);
        if (FBackList.size() > BackListLength)
            FBackList.erase(FBackList.begin(), FBackList.end() - BackListLength);
        FForwardList.clear();
    }
    FLastSelected = node;
    TCustomTreeView::Change(node);
    MoveLinkedControls();
}

QString TShellTreeView::GetSelectedPath() const
{
    TShellFolderItem* item = ItemOf(Selected());
    return item ? item->GetPath() : QString();
}

void TShellTreeView::SetSelectedPath(const QString& path)
{
    const TItemIDList list = GetIDListFromPath(path);
    if (!list.IsNull())
        SelectIDList(list);
}

TItemIDList TShellTreeView::GetSelectedIDList() const
{
    TTreeNode* node = Selected() ? Selected() : Items()->GetFirstNode();
    TShellFolderItem* item = ItemOf(node);
    return item ? item->GetAbsoluteIDList() : TItemIDList();
}

void TShellTreeView::SelectIDList(const TItemIDList& list)
{
    if (TShellFolderItem* selected = ItemOf(Selected())) {
        const TShellFolder desktop;
        if (selected->GetLevel() == IDListItemCount(list) && CompareIDLists(desktop, selected->GetAbsoluteIDList(), list) == 0)
            return;
    }
    if (TTreeNode* node = FindNode(list)) {
        SetSelected(node);
        node->MakeVisible();
    }
}

TTreeNode* TShellTreeView::FindNode(const TItemIDList& list)
{
    TTreeNode* root = Items()->GetFirstNode();
    if (root == nullptr || list.IsNull())
        return root;
    TTreeNode* deepest = root;
    TTreeNode* parent = root;
    std::optional<TShellFolder> folder = TShellFolder();
    bool reread = false;
    int level = 0;
    if (parent->Count() == 0)
        ReadChildren(parent);
    int at = 0;
    // Each parent's children are read again once when they lack the wanted item, and
    // then the search ends at the deepest node reached.
    const auto readAgain = [&]() {
        if (reread)
            return false;
        reread = true;
        ReadChildren(parent);
        at = 0;
        return true;
    };
    while (level < list.Count()) {
        const TItemIDList wanted = TItemIDList::Item(list.Kind(level), list.Name(level));
        TTreeNode* node = at < parent->Count() ? parent->Item(at) : nullptr;
        if (node == nullptr) {
            if (!readAgain() || parent->Count() == 0)
                break;
            continue;
        }
        const std::optional<int> order = CompareChildren(*folder, ItemOf(node)->RelativeIDList(), wanted);
        if (!order) {
            if (!readAgain())
                break;
        } else if (*order == 0) {
            deepest = node;
            if (++level == list.Count())
                break;
            parent = node;
            folder = FolderOf(parent);
            if (!folder)
                break;
            reread = false;
            if (parent->Count() == 0)
                ReadChildren(parent);
            if (!parent->Expanded())
                parent->SetExpanded(true);
            at = 0;
        } else if (*order > 0) {
            if (!readAgain())
                break;
        } else {
            ++at;
        }
    }
    return deepest;
}

// ---------------------------------------------------------------------------------------
// Editing

bool TShellTreeView::CanEdit(TTreeNode* node)
{
    TShellFolderItem* item = ItemOf(node);
    if (item == nullptr || item->GetLevel() == 0 || !item->HasAttribute(saCanRename) || FMouseState != TMouseState::Idle)
        return false;
    return TCustomTreeView::CanEdit(node);
}

void TShellTreeView::Edit(TTreeNode* node, QString& text)
{
    TCustomTreeView::Edit(node, text);
    PauseWatching();
    const bool renamed = ItemOf(node)->Rename(text);
    ResumeWatching();
    text = ItemOf(node)->GetDisplayName();
    if (renamed) {
        RebuildLinkedCombo();
        MoveLinkedControls();
    }
}

void TShellTreeView::NodeRenamed(TTreeNode* node)
{
    const bool expanded = node->Expanded();
    node->DeleteChildren();
    if (TTreeNode* parent = node->Parent()) {
        if (const std::optional<TShellFolder> folder = FolderOf(parent))
            parent->CustomSort([&folder](TTreeNode* a, TTreeNode* b) {
                return CompareChildren(*folder, ItemOf(a)->RelativeIDList(), ItemOf(b)->RelativeIDList()).value_or(0);
            });
    }
    ReadChildren(node);
    if (expanded)
        node->SetExpanded(true);
}

// ---------------------------------------------------------------------------------------
// Watching

QStringList TShellTreeView::WatchedFolders() const
{
    return FWatcher ? FWatcher->Folders() : QStringList();
}

void TShellTreeView::WatchShownFolders()
{
    if (FWatchPaused > 0 || !FWatcher)
        return;
    QStringList folders;
    AddShownFolders(Items()->GetFirstNode(), folders);
    FWatcher->SetFolders(folders);
}

void TShellTreeView::PauseWatching()
{
    if (FWatchPaused++ == 0 && FWatcher)
        FWatcher->SetFolders({});
}

void TShellTreeView::ResumeWatching()
{
    if (--FWatchPaused == 0)
        WatchShownFolders();
}

void TShellTreeView::FoldersChanged()
{
    ForgetFinishedDrops();
    if (FMouseState == TMouseState::Idle) {
        RefreshTree();
        RebuildLinkedCombo();
    }
}

TTreeNode* TShellTreeView::ShownNode(const TItemIDList& list) const
{
    TTreeNode* found = nullptr;
    ForEachNode(Items()->GetFirstNode(), [&](TTreeNode* node) {
        if (ItemOf(node)->GetAbsoluteIDList() == list)
            found = node;
        return found == nullptr;
    });
    return found;
}

void TShellTreeView::DeviceChanged(const TDeviceChangeData& data)
{
    const bool removal = data.EventCode == DBT_DEVICEREMOVECOMPLETE;
    if (data.Kind == TDeviceChangeData::NetworkKind && removal) {
        SetSelected(Items()->GetFirstNode());
    } else if (TTreeNode* volume = removal ? ShownNode(data.IDList) : nullptr) {
        for (TTreeNode* node = Selected(); node; node = node->Parent())
            if (node == volume) {
                SetSelected(volume->Parent());
                break;
            }
        volume->DeleteChildren();
    }
    RefreshTree();
    RebuildLinkedCombo();
}

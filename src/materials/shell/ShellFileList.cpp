/*
 * Holds the rows of one bound folder, fills and orders them, and points two watchers at the
 * folder's path. SetFolderIDList swaps the folder and empties the rows; Read must follow to fill
 * them and to move the watchers. FItems owns the rows, so a row pointer ends with its row in Read,
 * Remove, Replace or SetFolderIDList, while Sort moves the owners and leaves such pointers valid.
 */
#include "materials/shell/ShellFileList.h"

#include <algorithm>

namespace {

constexpr uint32_t NameFilter = 3;
constexpr uint32_t AttributeFilter = 28;
constexpr int AttributeColumn = 4;

} // namespace

// Both callbacks must be set, as they are called without a check.
TShellFileList::TShellFileList(std::function<void()> onNamesChanged, std::function<void()> onAttributesChanged,
                               std::chrono::milliseconds settleTime)
    : FNameWatcher(std::make_unique<TShFilesWatcher>(
          QString(), NameFilter, [report = std::move(onNamesChanged)](TShFilesWatcher&, const QString&) { report(); },
          settleTime)),
      FAttributeWatcher(std::make_unique<TShFilesWatcher>(
          QString(), AttributeFilter,
          [report = std::move(onAttributesChanged)](TShFilesWatcher&, const QString&) { report(); }, settleTime))
{
}

TShellFileList::~TShellFileList() = default;

int TShellFileList::IndexOf(const TShellFileItem* item) const
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

bool TShellFileList::SetFolderIDList(const TItemIDList& list)
{
    // Bound into a local first, so a list that is no folder leaves the old folder and its rows in
    // place.
    std::optional<TShellFolder> folder = TShellFolder::Bind(list);
    if (!folder)
        return false;
    FFolder = std::move(*folder);
    FItems.clear();
    return true;
}

void TShellFileList::Read(bool includeHidden, const TAcceptEvent& accept)
{
    PauseWatching();
    FItems.clear();
    TShellEnumFlags flags{TShellEnumFlag::Folders, TShellEnumFlag::NonFolders};
    if (includeHidden)
        flags.Include(TShellEnumFlag::IncludeHidden);
    for (TItemIDList& relative : FFolder.EnumObjects(flags)) {
        auto item = std::make_unique<TShellFileItem>(*this, std::move(relative));
        if (!accept || accept(*item))
            FItems.push_back(std::move(item));
    }
    Sort();
    ResumeWatching();
}

void TShellFileList::Remove(const std::vector<int>& indexes)
{
    std::vector<int> sorted = indexes;
    // Highest index first, since an erase shifts the rows behind it: for 1 and 3, row 3 goes
    // before row 1. The indexes must be distinct and in range.
    std::sort(sorted.rbegin(), sorted.rend());
    for (const int index : sorted)
        FItems.erase(FItems.begin() + index);
}

void TShellFileList::Replace(int index, TItemIDList relative)
{
    FItems.at(static_cast<size_t>(index)) = std::make_unique<TShellFileItem>(*this, std::move(relative));
}

void TShellFileList::Sort()
{
    if (FFolder.Path().isEmpty() && FSortColumn == AttributeColumn)
        return;
    const int column = FSortColumn;
    const int direction = Direction(column);
    std::stable_sort(FItems.begin(), FItems.end(), [this, column, direction](const auto& a, const auto& b) {
        // Direction -1 turns a result of 1 into -1 and so puts a first; a pair without an order
        // counts as equal.
        return FFolder.CompareIDs(column, a->RelativeIDList(), b->RelativeIDList()).value_or(0) * direction < 0;
    });
}

void TShellFileList::PauseWatching()
{
    FNameWatcher->SetFolder(QString());
    FAttributeWatcher->SetFolder(QString());
}

void TShellFileList::ResumeWatching()
{
    FNameWatcher->SetFolder(FFolder.Path());
    FAttributeWatcher->SetFolder(FFolder.Path());
}

#pragma once
// TShellFileList: the rows of the shell list view: the objects of one folder in the order
// of the sort column (the folder's CompareIDs for it, times the column's direction), and
// the two watchers that keep them current: one for names (notify filter 3), one for
// attributes, size and last write (filter 28).

#include "materials/shell/ShFilesWatcher.h"
#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellFileItem.h"
#include "materials/shell/ShellFolder.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class TShellFileList {
public:
    using TAcceptEvent = std::function<bool(const TShellFileItem& item)>;

    // The watchers report on the GUI thread once the folder was quiet for SettleTime.
    TShellFileList(std::function<void()> onNamesChanged, std::function<void()> onAttributesChanged,
                   std::chrono::milliseconds settleTime = std::chrono::milliseconds(2000));
    TShellFileList(const TShellFileList&) = delete;
    TShellFileList& operator=(const TShellFileList&) = delete;
    ~TShellFileList();

    int Count() const { return static_cast<int>(FItems.size()); }
    TShellFileItem* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    int IndexOf(const TShellFileItem* item) const;

    const TItemIDList& FolderIDList() const { return FFolder.AbsoluteIDList(); }
    const TShellFolder& Folder() const { return FFolder; }
    // Empty for a folder outside the file system.
    const QString& FolderPath() const { return FFolder.Path(); }
    // The folder of an absolute list (its objects come with Read); False when it is none.
    bool SetFolderIDList(const TItemIDList& list);

    // Reads the folder's objects anew (hidden ones with IncludeHidden), those that Accept
    // takes, and sorts them; the watchers wait meanwhile.
    void Read(bool includeHidden, const TAcceptEvent& accept);
    // Takes out the rows of Indexes.
    void Remove(const std::vector<int>& indexes);
    // Renews the row's object after a rename.
    void Replace(int index, TItemIDList relative);

    int SortColumn() const { return FSortColumn; }
    void SetSortColumn(int column) { FSortColumn = column; }
    // +1 ascending, -1 descending.
    int Direction(int column) const { return FDirections.at(static_cast<size_t>(column)); }
    void FlipDirection(int column) { FDirections.at(static_cast<size_t>(column)) *= -1; }
    // Sorts by the sort column; the attribute column sorts nothing outside the file system.
    void Sort();

    // The watchers watch no folder / the folder again.
    void PauseWatching();
    void ResumeWatching();

private:
    TShellFolder FFolder;
    std::vector<std::unique_ptr<TShellFileItem>> FItems;
    int FSortColumn = 0;
    std::array<int, ShellColumnCount> FDirections{1, 1, 1, 1, 1};
    std::unique_ptr<TShFilesWatcher> FNameWatcher;
    std::unique_ptr<TShFilesWatcher> FAttributeWatcher;
};

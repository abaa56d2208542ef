#pragma once
// TShellFolder: one folder of the shell namespace, mapped onto the file system. The
// desktop holds "ホーム", "コンピュータ" (the mounted volumes), "ネットワーク" (the network
// mounts), "ごみ箱" (the trash's files) and the entries of the desktop folder
// (ShellRoots.h); below them lie the folders and files of the file system.
//
// A folder is a small value: its absolute item-ID list and, for file-system folders, its
// native path. Items are one-item lists relative to the folder (EnumObjects gives them);
// CompareIDs and BindToObject also take deeper relative lists. The controls build drop
// targets, data objects and context menus from the paths of the items (GetPathOf).

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellIDFunc.h"

#include "platform/core/Set.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

enum class TShellEnumFlag { Folders, NonFolders, IncludeHidden };
using TShellEnumFlags = vcl::TSet<TShellEnumFlag>;

// What the file list shows of an object (empty for objects outside the file system).
struct TShellFindData {
    QString FileName;
    bool Valid = false;
    bool Folder = false;
    bool ReadOnly = false;
    bool Hidden = false;
    qint64 Size = 0;
    QDateTime LastWriteTime;

    // The attribute column's letters: "R" (read-only), then "H" (hidden).
    QString AttributeText() const;
};

class TShellFolder {
public:
    // The desktop.
    TShellFolder();
    // The folder of an absolute list; nullopt unless it names an existing folder.
    static std::optional<TShellFolder> Bind(const TItemIDList& absolute);

    const TItemIDList& AbsoluteIDList() const { return FAbsolute; }
    // The native path; empty for the desktop, the computer and the network.
    const QString& Path() const { return FPath; }
    bool IsDesktop() const { return FAbsolute.Count() == 0; }

    // The objects in the folder as one-item lists, in no particular order: folders,
    // non-folders or both, hidden ones (names starting with ".") only when asked.
    std::vector<TItemIDList> EnumObjects(TShellEnumFlags flags) const;
    // The name shown for an item (in-folder form); the desktop's own name for the
    // desktop's list asked of the desktop. Empty for an item that does not resolve.
    QString GetDisplayNameOf(const TItemIDList& item) const;
    // The SFGAO_ attributes of Mask that the item has (all items have, for a list of
    // them); only what Mask asks is looked up.
    uint32_t GetAttributesOf(const TItemIDList& item, uint32_t mask) const;
    uint32_t GetAttributesOf(const std::vector<TItemIDList>& items, uint32_t mask) const;
    // Orders two relative lists by Column (0 name, 1 size, 2 type, 3 date, 4
    // attributes): negative when A sorts first, 0 when they name the same object,
    // positive when B does; nullopt when either does not resolve or the column is
    // unknown. Folders sort before files in every column; equal keys fall back on names.
    std::optional<int> CompareIDs(int column, const TItemIDList& a, const TItemIDList& b) const;
    // A relative list for a name or relative path in this folder; for the desktop also
    // an absolute path. Null when it names no existing object.
    TItemIDList ParseDisplayName(const QString& name) const;
    // The folder of a relative list; nullopt unless it names an existing folder.
    std::optional<TShellFolder> BindToObject(const TItemIDList& relative) const;
    // Renames the object of a one-item list to NewName (a plain name; an existing object
    // of that name is never replaced); answers the item's new list, null on failure.
    TItemIDList SetNameOf(const TItemIDList& item, const QString& newName) const;
    // The native path of a relative list; empty outside the file system.
    QString GetPathOf(const TItemIDList& relative) const;
    QStringList GetPathsOf(const std::vector<TItemIDList>& items) const;
    // The file-system facts of an item (Valid False outside the file system).
    TShellFindData GetDataOf(const TItemIDList& item) const;

private:
    TShellFolder(TItemIDList absolute, QString path);

    std::optional<int> CompareItems(int column, const TItemIDList& a, const TItemIDList& b) const;

    TItemIDList FAbsolute;
    QString FPath;
};

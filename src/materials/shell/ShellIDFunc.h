#pragma once
// Item-ID lists: the names of namespace objects. A list is a sequence of items, each a
// 16-bit little-endian byte count (covering the count itself) followed by the item's
// data, ended by a zero count. Our items hold one kind byte (TShellItemKind) and the
// object's name in UTF-8: a file or folder name, or the mount point of a volume.
// Absolute lists start at the desktop (the desktop's own list has no item); relative
// lists start at a parent folder.
//
// TItemIDList owns its bytes and copies as a value. The null list (default-constructed)
// stands for "no list" where the operations below answer one.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TShellFolder;

enum class TShellItemKind : uint8_t {
    Home = 1,     // the user's home folder
    Computer,     // the mounted volumes
    Network,      // the network mounts
    Trash,        // the trash's files
    Volume,       // name: its mount point
    NetworkMount, // name: its mount point
    Folder,       // name: the folder's name in its parent
    File,         // name: the file's name in its parent
};

class TItemIDList {
public:
    // The null list.
    TItemIDList() = default;

    // The desktop's list: the terminator alone.
    static TItemIDList Desktop();
    // A one-item list; null when the name does not fit a 16-bit count.
    static TItemIDList Item(TShellItemKind kind, const QString& name);
    // A list from its bytes; null unless they are a well-formed list of known kinds
    // ending exactly with its terminator.
    static TItemIDList FromBytes(const QByteArray& bytes);

    bool IsNull() const { return FBytes.isEmpty(); }
    // The bytes, terminator included; empty for the null list.
    const QByteArray& Bytes() const { return FBytes; }
    // Number of items (0 for the desktop and the null list).
    int Count() const;
    // Item Index (0 is the first); Kind 0 and an empty name outside the list.
    TShellItemKind Kind(int index) const;
    QString Name(int index) const;

    // Byte equality; only the namespace's CompareIDs orders lists.
    bool operator==(const TItemIDList&) const = default;

private:
    explicit TItemIDList(QByteArray bytes) : FBytes(std::move(bytes)) {}
    // The byte offset of item Index, or of the terminator for Index == Count().
    int Offset(int index) const;

    QByteArray FBytes;
};

// Total byte size including the terminator; 0 for null.
int IDListSize(const TItemIDList& list);
// Size of the first item plus 2 for a terminator; 0 for null or the desktop.
int FirstItemSize(const TItemIDList& list);
// The list after its first item (null for null); NextNonEmptyItem is null also when
// nothing follows the first item.
TItemIDList NextItem(const TItemIDList& list);
TItemIDList NextNonEmptyItem(const TItemIDList& list);
// A one-item list of the first item; null for null or the desktop.
TItemIDList CopyFirstItem(const TItemIDList& list);
// A's items followed by B's; null when either is null.
TItemIDList ConcatIDLists(const TItemIDList& a, const TItemIDList& b);
// All items but the last; null for null, the desktop and a one-item list.
TItemIDList ParentIDList(const TItemIDList& list);
// A one-item list of the last item; null for null or the desktop.
TItemIDList LastItem(const TItemIDList& list);

// The folder's CompareIDs in column 0: 0 equal, 1 A after B, 2 A before B, 3 failure.
int CompareIDLists(const TShellFolder& folder, const TItemIDList& a, const TItemIDList& b);
// Whether the list compares equal with the desktop's own list.
bool IsDesktopIDList(const TShellFolder& desktop, const TItemIDList& list);
// Number of items; 0 for the desktop; -1 for null.
int IDListItemCount(const TItemIDList& list);

// The absolute list of a file-system path (native form); null for an empty path, a
// relative one or one that names no existing object of the namespace.
TItemIDList GetIDListFromPath(const QString& path);
// The absolute list of special folder Index (ShellCst.h): 0 the desktop, 5 the
// documents, 10 the trash, 12 the desktop folder, 13 the computer, 14 the network;
// null for the others.
TItemIDList GetSpecialFolderIDList(int index);
// The index in the system image lists (platform/ui/SystemImageList.h, the same in the
// small and the large one) of an absolute list's icon, of its open icon when Open; 0
// for null.
int GetIconIndexOfIDList(const TItemIDList& list, bool open);
// The native file-system path of an absolute list; empty for null and for objects
// outside the file system (the desktop, the computer, the network).
QString GetPathFromIDList(const TItemIDList& list);

/*
 * Presents the desktop, the computer, the network and ordinary directories as folders of item
 * lists. Bind resolves an absolute list against the current shell roots and yields a folder value;
 * EnumObjects then hands out one-item lists, and other methods join such a list to FAbsolute and
 * resolve it again to find a path, attributes or a name. The folder keeps just its list and path,
 * so an answer reflects the moment of the call. Sorting goes through CompareIDs to CompareItems,
 * which reads the data of both objects when the column is not the name.
 */
#include "materials/shell/ShellFolder.h"

#include "materials/shell/ShellRoots.h"
#include "materials/shell/ShellTypeName.h"
#include "materials/shell/ShellUtils.h"
#include "materials/shell/internal/ShellPaths.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdio>
#include <fcntl.h>

namespace {

bool IsFileKind(TShellItemKind kind)
{
    return kind == TShellItemKind::Folder || kind == TShellItemKind::File;
}

bool IsHiddenName(const QString& name)
{
    return name.startsWith(u'.');
}

// Read-only is the object's own mark, whoever asks: its owner may not write it.
bool IsReadOnly(const QFileInfo& info)
{
    return !info.permissions().testFlag(QFileDevice::WriteOwner);
}

bool HasSubFolder(const QString& path)
{
    QDirIterator folders(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return folders.hasNext();
}

bool IsRemovableVolume(const QString& mountPoint)
{
    return IsRemovableDevice(QString::fromLocal8Bit(QStorageInfo(mountPoint).device()));
}

// Bits that need a further look at the disk are worked out when mask asks for them; others are set
// regardless, so the caller must cut the result down with mask. 0 means that the object is gone.
uint32_t FileSystemAttributes(const QString& path, const QString& name, uint32_t mask)
{
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is missing; the isSymLink test keeps
    // such a link as an object.
    if (!info.exists() && !info.isSymLink())
        return 0;
    uint32_t attributes = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK;
    if (info.isDir())
        attributes |= SFGAO_FOLDER;
    // Moving, renaming and deleting change the directory that holds the object, so that directory
    // must be writable, not the object itself.
    if ((mask & (SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE)) && QFileInfo(info.path()).isWritable())
        attributes |= SFGAO_CANMOVE | SFGAO_CANRENAME | SFGAO_CANDELETE;
    if ((mask & SFGAO_DROPTARGET) && info.isDir() && info.isWritable())
        attributes |= SFGAO_DROPTARGET;
    if (info.isSymLink())
        attributes |= SFGAO_LINK;
    if ((mask & SFGAO_READONLY) && IsReadOnly(info))
        attributes |= SFGAO_READONLY;
    if (IsHiddenName(name))
        attributes |= SFGAO_HIDDEN;
    if ((mask & SFGAO_HASSUBFOLDER) && info.isDir() && HasSubFolder(path))
        attributes |= SFGAO_HASSUBFOLDER;
    return attributes;
}

// A root folder of the namespace (home, trash, volume, network mount): a file-system
// folder that cannot be moved, renamed or deleted.
uint32_t RootAttributes(const QString& path, uint32_t mask, bool probeSubFolders)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return 0;
    uint32_t attributes = SFGAO_FILESYSTEM | SFGAO_FOLDER;
    if (info.isWritable())
        attributes |= SFGAO_DROPTARGET;
    if ((mask & SFGAO_HASSUBFOLDER) && (!probeSubFolders || HasSubFolder(path)))
        attributes |= SFGAO_HASSUBFOLDER;
    return attributes;
}

uint32_t ItemAttributes(const TShellRoots& roots, TShellItemKind kind, const QString& path, const QString& name, uint32_t mask)
{
    switch (kind) {
    case TShellItemKind::Computer:
        return SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | (roots.Volumes.isEmpty() ? 0 : SFGAO_HASSUBFOLDER);
    case TShellItemKind::Network:
        return SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | (roots.NetworkMounts.isEmpty() ? 0 : SFGAO_HASSUBFOLDER);
    case TShellItemKind::Home: return RootAttributes(path, mask, true);
    // Files go to the trash through the trash's own protocol, never by a drop.
    case TShellItemKind::Trash: return RootAttributes(path, mask, true) & ~SFGAO_DROPTARGET;
    case TShellItemKind::Volume: {
        // 0 stands for a mount point that is no directory; nothing is added to it, so such a
        // volume has no attributes.
        uint32_t attributes = RootAttributes(path, mask, true);
        if (attributes && (mask & SFGAO_REMOVABLE) && IsRemovableVolume(path))
            attributes |= SFGAO_REMOVABLE;
        return attributes | (attributes ? SFGAO_FILESYSANCESTOR : 0);
    }
    // A server that does not answer would hang a look inside.
    case TShellItemKind::NetworkMount: return SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER;
    case TShellItemKind::Folder:
    case TShellItemKind::File: return FileSystemAttributes(path, name, mask);
    }
    return 0;
}

QString ItemDisplayName(TShellItemKind kind, const QString& name)
{
    switch (kind) {
    case TShellItemKind::Home: return QStringLiteral("ホーム");
    case TShellItemKind::Computer: return QStringLiteral("コンピュータ");
    case TShellItemKind::Network: return QStringLiteral("ネットワーク");
    case TShellItemKind::Trash: return QStringLiteral("ごみ箱");
    case TShellItemKind::Volume: return VolumeDisplayName(name);
    // A mount named /mnt/share is shown as "share (/mnt/share)".
    case TShellItemKind::NetworkMount: return QFileInfo(name).fileName() + QStringLiteral(" (") + name + u')';
    case TShellItemKind::Folder:
    case TShellItemKind::File: return name;
    }
    return QString();
}

// Brings a 64-bit difference down to -1, 0 or 1; a plain cast to int would turn a difference of
// 4294967296 into 0.
int Sign(qint64 value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Case decides between names that are otherwise equal, so README against readme gives -1 and 0 is
// left for identical names.
int CompareNames(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return Sign(folded != 0 ? folded : a.compare(b, Qt::CaseSensitive));
}

void AppendFileSystemEntries(const QString& folder, TShellEnumFlags flags, std::vector<TItemIDList>& items)
{
    // System brings in sockets, devices and links with a missing target. Hidden is asked for in
    // every case, because the loop below drops hidden names by its own rule.
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QString name = entries.fileName();
        if (IsHiddenName(name) && !flags.Contains(TShellEnumFlag::IncludeHidden))
            continue;
        // isDir() follows links, so a link to a directory is listed as a folder and a dangling one
        // as a file.
        const bool folder = entries.fileInfo().isDir();
        if (flags.Contains(folder ? TShellEnumFlag::Folders : TShellEnumFlag::NonFolders))
            items.push_back(TItemIDList::Item(folder ? TShellItemKind::Folder : TShellItemKind::File, name));
    }
}

} // namespace

QString TShellFindData::AttributeText() const
{
    QString text;
    if (ReadOnly)
        text += u'R';
    if (Hidden)
        text += u'H';
    return text;
}

TShellFolder::TShellFolder() : FAbsolute(TItemIDList::Desktop()) {}

TShellFolder::TShellFolder(TItemIDList absolute, QString path) : FAbsolute(std::move(absolute)), FPath(std::move(path)) {}

// Refuses, in this order, a list that does not resolve, one whose last item is a file, and one
// whose path is no directory at the moment. The empty list passes the second test, as it has no
// last item.
std::optional<TShellFolder> TShellFolder::Bind(const TItemIDList& absolute)
{
    const TResolvedIDList resolved = ResolveIDList(absolute, CurrentShellRoots());
    if (!resolved.Valid)
        return std::nullopt;
    const int count = absolute.Count();
    if (count > 0 && absolute.Kind(count - 1) == TShellItemKind::File)
        return std::nullopt;
    if (resolved.FileSystem && !QFileInfo(resolved.Path).isDir())
        return std::nullopt;
    return TShellFolder(absolute, resolved.Path);
}

// The desktop merges its fixed entries with those of the desktop folder. The computer and the
// network list the mounts known to the shell roots; a folder of another kind is read from disk
// when it has a native path.
std::vector<TItemIDList> TShellFolder::EnumObjects(TShellEnumFlags flags) const
{
    std::vector<TItemIDList> items;
    const TShellRoots roots = CurrentShellRoots();
    const bool folders = flags.Contains(TShellEnumFlag::Folders);
    const auto add = [&](TShellItemKind kind, const QString& name) { items.push_back(TItemIDList::Item(kind, name)); };
    if (IsDesktop()) {
        if (folders) {
            if (!roots.Home.isEmpty())
                add(TShellItemKind::Home, QString());
            add(TShellItemKind::Computer, QString());
            add(TShellItemKind::Network, QString());
            if (!roots.Trash.isEmpty())
                add(TShellItemKind::Trash, QString());
        }
        if (!roots.DesktopFolder.isEmpty())
            AppendFileSystemEntries(roots.DesktopFolder, flags, items);
        return items;
    }
    const TShellItemKind kind = FAbsolute.Kind(FAbsolute.Count() - 1);
    if (kind == TShellItemKind::Computer) {
        if (folders) {
            for (const QString& volume : roots.Volumes)
                add(TShellItemKind::Volume, volume);
        }
    } else if (kind == TShellItemKind::Network) {
        if (folders) {
            for (const QString& mount : roots.NetworkMounts)
                add(TShellItemKind::NetworkMount, mount);
        }
    } else if (!FPath.isEmpty()) {
        AppendFileSystemEntries(FPath, flags, items);
    }
    return items;
}

QString TShellFolder::GetDisplayNameOf(const TItemIDList& item) const
{
    const int count = item.Count();
    // Count() is 0 for a null list as well as for the desktop's, hence the IsNull test.
    if (count == 0)
        return IsDesktop() && !item.IsNull() ? QStringLiteral("デスクトップ") : QString();
    if (!ResolveIDList(ConcatIDLists(FAbsolute, item), CurrentShellRoots()).Valid)
        return QString();
    return ItemDisplayName(item.Kind(count - 1), item.Name(count - 1));
}

uint32_t TShellFolder::GetAttributesOf(const TItemIDList& item, uint32_t mask) const
{
    const int count = item.Count();
    const TShellRoots roots = CurrentShellRoots();
    if (count == 0) {
        const uint32_t desktop = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
        return IsDesktop() && !item.IsNull() ? desktop & mask : 0;
    }
    const TResolvedIDList resolved = ResolveIDList(ConcatIDLists(FAbsolute, item), roots);
    if (!resolved.Valid)
        return 0;
    // The last mask removes bits that ItemAttributes sets unasked, such as SFGAO_FILESYSTEM.
    return ItemAttributes(roots, item.Kind(count - 1), resolved.Path, item.Name(count - 1), mask) & mask;
}

uint32_t TShellFolder::GetAttributesOf(const std::vector<TItemIDList>& items, uint32_t mask) const
{
    uint32_t attributes = mask;
    // Each item is asked just for the bits its predecessors share: if the first lacks
    // SFGAO_READONLY, the second is not asked for it. An empty vector gives 0, not the whole mask.
    for (const TItemIDList& item : items)
        attributes &= GetAttributesOf(item, attributes);
    return items.empty() ? 0 : attributes;
}

// Walks both lists in step down to the first items that differ and compares those in the folder
// that holds them. A list that ends earlier sorts first, so a folder comes before what lies in it.
std::optional<int> TShellFolder::CompareIDs(int column, const TItemIDList& a, const TItemIDList& b) const
{
    if (a.IsNull() || b.IsNull() || column < 0 || column >= 5)
        return std::nullopt;
    TShellFolder level = *this;
    for (int i = 0;; ++i) {
        const bool aEnds = i >= a.Count();
        const bool bEnds = i >= b.Count();
        if (aEnds || bEnds)
            return aEnds && bEnds ? 0 : aEnds ? -1 : 1;
        if (i == 0 && a.Count() == 1 && b.Count() == 1)
            return a == b ? 0 : CompareItems(column, a, b);
        const TItemIDList itemA = TItemIDList::Item(a.Kind(i), a.Name(i));
        const TItemIDList itemB = TItemIDList::Item(b.Kind(i), b.Name(i));
        if (itemA != itemB)
            return level.CompareItems(column, itemA, itemB);
        // The next pair lies one folder deeper, and CompareItems reads data relative to its own
        // folder, so level must follow. When a list ends here, the next round returns and needs no
        // folder.
        if (i + 1 < a.Count() && i + 1 < b.Count()) {
            std::optional<TShellFolder> child = level.BindToObject(itemA);
            if (!child)
                return std::nullopt;
            level = std::move(*child);
        }
    }
}

std::optional<int> TShellFolder::CompareItems(int column, const TItemIDList& a, const TItemIDList& b) const
{
    const TShellItemKind kindA = a.Kind(0);
    const TShellItemKind kindB = b.Kind(0);
    // Different kinds are settled by their enum order before the column is looked at, which keeps
    // folders apart from files in every column.
    if (kindA != kindB)
        return Sign(static_cast<int>(kindA) - static_cast<int>(kindB));
    const int byName = CompareNames(a.Name(0), b.Name(0));
    // GetDataOf has nothing for the other kinds, so they go by name in every column.
    if (column == 0 || !IsFileKind(kindA))
        return byName;
    const TShellFindData dataA = GetDataOf(a);
    const TShellFindData dataB = GetDataOf(b);
    if (!dataA.Valid || !dataB.Valid)
        return std::nullopt;
    int order = 0;
    switch (column) {
    case 1: order = Sign(dataA.Size - dataB.Size); break;
    case 2: order = CompareNames(ShellTypeName(dataA.FileName, dataA.Folder), ShellTypeName(dataB.FileName, dataB.Folder)); break;
    case 3: order = Sign(dataA.LastWriteTime.toMSecsSinceEpoch() - dataB.LastWriteTime.toMSecsSinceEpoch()); break;
    // The texts order as empty, H, R, RH.
    default: order = dataA.AttributeText().compare(dataB.AttributeText()); break;
    }
    // Two folders both have size 0, for instance, and so fall back on the name in the size column.
    return order != 0 ? Sign(order) : byName;
}

// An absolute path is taken by the desktop alone. Otherwise the name is split at slashes and each
// part is looked up below the one before it, so docs/a.txt gives a list of two items; a part that
// yields no item makes the whole result null.
TItemIDList TShellFolder::ParseDisplayName(const QString& name) const
{
    const TShellRoots roots = CurrentShellRoots();
    if (name.startsWith(u'/')) {
        if (!IsDesktop())
            return TItemIDList();
        return ParsePath(name, roots);
    }
    if (FPath.isEmpty() || name.isEmpty())
        return TItemIDList();
    // Starts from the empty list, not a null one, because ConcatIDLists gives null as soon as
    // either side is null.
    TItemIDList relative = TItemIDList::Desktop();
    QString path = FPath;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (!IsPlainName(part))
            return TItemIDList();
        path = JoinPath(path, part);
        relative = ConcatIDLists(relative, FileSystemItem(path, part));
        if (relative.IsNull())
            break;
    }
    return relative;
}

std::optional<TShellFolder> TShellFolder::BindToObject(const TItemIDList& relative) const
{
    return Bind(ConcatIDLists(FAbsolute, relative));
}

TItemIDList TShellFolder::SetNameOf(const TItemIDList& item, const QString& newName) const
{
    if (item.Count() != 1 || !IsFileKind(item.Kind(0)) || !IsPlainName(newName))
        return TItemIDList();
    const QString oldPath = GetPathOf(item);
    if (oldPath.isEmpty())
        return TItemIDList();
    // The directory comes from the old path and not from FPath, which is empty for the desktop
    // although its items can have paths.
    const QString newPath = JoinPath(QFileInfo(oldPath).path(), newName);
    // Without this early return, RENAME_NOREPLACE would find the unchanged name taken and the call
    // would fail.
    if (newPath == oldPath)
        return item;
    // RENAME_NOREPLACE: a name that is taken fails instead of replacing its object.
    if (::renameat2(AT_FDCWD, QFile::encodeName(oldPath).constData(), AT_FDCWD, QFile::encodeName(newPath).constData(), RENAME_NOREPLACE) != 0)
        return TItemIDList();
    return TItemIDList::Item(item.Kind(0), newName);
}

QString TShellFolder::GetPathOf(const TItemIDList& relative) const
{
    // The usual case, a name in a file-system folder, needs no walk from the desktop.
    if (!FPath.isEmpty() && relative.Count() == 1 && IsFileKind(relative.Kind(0))) {
        const QString name = relative.Name(0);
        return IsPlainName(name) ? JoinPath(FPath, name) : QString();
    }
    const TResolvedIDList resolved = ResolveIDList(ConcatIDLists(FAbsolute, relative), CurrentShellRoots());
    return resolved.FileSystem ? resolved.Path : QString();
}

QStringList TShellFolder::GetPathsOf(const std::vector<TItemIDList>& items) const
{
    QStringList paths;
    for (const TItemIDList& item : items)
        paths << GetPathOf(item);
    return paths;
}

// The result stays at its defaults, with Valid false, for the namespace's own kinds and for
// objects that are gone; callers must look at Valid before the rest. Folder comes from the disk
// and follows links, whatever kind the item carries.
TShellFindData TShellFolder::GetDataOf(const TItemIDList& item) const
{
    TShellFindData data;
    const int count = item.Count();
    if (count == 0 || !IsFileKind(item.Kind(count - 1)))
        return data;
    const QString path = GetPathOf(item);
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return data;
    data.Valid = true;
    data.FileName = info.fileName();
    data.Folder = info.isDir();
    data.ReadOnly = IsReadOnly(info);
    data.Hidden = IsHiddenName(data.FileName);
    data.Size = data.Folder ? 0 : info.size();
    data.LastWriteTime = info.lastModified();
    return data;
}

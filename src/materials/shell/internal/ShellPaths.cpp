#include "materials/shell/internal/ShellPaths.h"

#include <QDir>
#include <QFileInfo>

bool IsPlainName(const QString& name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

QString JoinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

TItemIDList FileSystemItem(const QString& path, const QString& name)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return TItemIDList();
    return TItemIDList::Item(info.isDir() ? TShellItemKind::Folder : TShellItemKind::File, name);
}

namespace {

bool IsFileKind(TShellItemKind kind)
{
    return kind == TShellItemKind::Folder || kind == TShellItemKind::File;
}

TResolvedIDList Root(const QString& path)
{
    return path.isEmpty() ? TResolvedIDList() : TResolvedIDList{true, path, true};
}

// The first item of an absolute list.
TResolvedIDList ResolveFirst(TShellItemKind kind, const QString& name, const TShellRoots& roots)
{
    switch (kind) {
    case TShellItemKind::Home: return Root(roots.Home);
    case TShellItemKind::Trash: return Root(roots.Trash);
    case TShellItemKind::Computer:
    case TShellItemKind::Network: return TResolvedIDList{true, QString(), false};
    case TShellItemKind::Folder:
    case TShellItemKind::File:
        if (roots.DesktopFolder.isEmpty() || !IsPlainName(name))
            return TResolvedIDList();
        return Root(JoinPath(roots.DesktopFolder, name));
    default: return TResolvedIDList();
    }
}

// Whether Root holds Path (or is it); Rest becomes the part below it.
bool Holds(const QString& root, const QString& path, QString& rest)
{
    if (root.isEmpty())
        return false;
    if (path == root) {
        rest.clear();
        return true;
    }
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (!path.startsWith(prefix))
        return false;
    rest = path.mid(prefix.size());
    return true;
}

} // namespace

TResolvedIDList ResolveIDList(const TItemIDList& absolute, const TShellRoots& roots)
{
    if (absolute.IsNull())
        return TResolvedIDList();
    const int count = absolute.Count();
    if (count == 0)
        return TResolvedIDList{true, QString(), false};
    TResolvedIDList resolved = ResolveFirst(absolute.Kind(0), absolute.Name(0), roots);
    for (int i = 1; i < count && resolved.Valid; ++i) {
        const TShellItemKind parent = absolute.Kind(i - 1);
        const TShellItemKind kind = absolute.Kind(i);
        const QString name = absolute.Name(i);
        if (parent == TShellItemKind::Computer && kind == TShellItemKind::Volume && roots.Volumes.contains(name))
            resolved = Root(name);
        else if (parent == TShellItemKind::Network && kind == TShellItemKind::NetworkMount && roots.NetworkMounts.contains(name))
            resolved = Root(name);
        else if (resolved.FileSystem && parent != TShellItemKind::File && IsFileKind(kind) && IsPlainName(name))
            resolved.Path = JoinPath(resolved.Path, name);
        else
            resolved = TResolvedIDList();
    }
    return resolved;
}

TItemIDList ParsePath(const QString& path, const TShellRoots& roots)
{
    if (!path.startsWith(u'/'))
        return TItemIDList();
    const QString clean = QDir::cleanPath(path);
    TItemIDList best;
    QString bestRest;
    int bestLength = -1;
    // On a tie the root considered first wins.
    const auto consider = [&](const QString& root, const TItemIDList& list) {
        QString rest;
        if (!Holds(root, clean, rest))
            return;
        if (root.size() > bestLength) {
            best = list;
            bestRest = rest;
            bestLength = static_cast<int>(root.size());
        }
    };
    consider(roots.Home, TItemIDList::Item(TShellItemKind::Home, QString()));
    consider(roots.Trash, TItemIDList::Item(TShellItemKind::Trash, QString()));
    for (const QString& volume : roots.Volumes)
        consider(volume, ConcatIDLists(TItemIDList::Item(TShellItemKind::Computer, QString()), TItemIDList::Item(TShellItemKind::Volume, volume)));
    for (const QString& mount : roots.NetworkMounts)
        consider(mount, ConcatIDLists(TItemIDList::Item(TShellItemKind::Network, QString()), TItemIDList::Item(TShellItemKind::NetworkMount, mount)));
    if (clean != roots.DesktopFolder)
        consider(roots.DesktopFolder, TItemIDList::Desktop());
    if (best.IsNull() || !QFileInfo::exists(clean))
        return TItemIDList();
    QString folder = clean.left(bestLength);
    for (const QString& name : bestRest.split(u'/', Qt::SkipEmptyParts)) {
        folder = JoinPath(folder, name);
        best = ConcatIDLists(best, FileSystemItem(folder, name));
        if (best.IsNull())
            return best;
    }
    return best;
}

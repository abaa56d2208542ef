#include "materials/shell/ShellRoots.h"

#include "foundation/UExecuteCheck.h"
#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <mutex>
#include <optional>

namespace {

struct TRootsCache {
    std::mutex Lock;
    std::function<TShellRoots()> Provider = SystemShellRoots;
    std::optional<TShellRoots> Roots;
};

TRootsCache& Cache()
{
    static TRootsCache cache;
    return cache;
}

QString CleanFolder(const QString& path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

bool IsNetworkFileSystem(const QByteArray& type)
{
    return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "fuse.sshfs";
}

QStringList NetworkMountPoints(const QString& gvfsFolder)
{
    QStringList mounts;
    QFile table(QStringLiteral("/proc/self/mounts"));
    if (table.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() >= 3 && IsNetworkFileSystem(fields[2]))
                mounts << CleanFolder(DecodeMountField(fields[1]));
        }
    }
    mounts << GvfsMounts(gvfsFolder);
    mounts.sort();
    mounts.removeDuplicates();
    return mounts;
}

QString TrashFiles()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return CleanFolder(data + QStringLiteral("/Trash/files"));
}

} // namespace

TShellRoots SystemShellRoots()
{
    TShellRoots roots;
    roots.Home = CleanFolder(QDir::homePath());
    for (const QString& volume : MountedVolumes()())
        roots.Volumes << CleanFolder(vcl::ToNativePath(volume));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    roots.GvfsFolder = runtime.isEmpty() ? QString() : CleanFolder(runtime + QStringLiteral("/gvfs"));
    roots.NetworkMounts = NetworkMountPoints(roots.GvfsFolder);
    roots.Trash = TrashFiles();
    roots.DesktopFolder = CleanFolder(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    roots.Documents = CleanFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return roots;
}

QStringList GvfsMounts(const QString& folder)
{
    QStringList mounts;
    if (folder.isEmpty())
        return mounts;
    const QDir gvfs(folder);
    for (const QString& name : gvfs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        mounts << gvfs.filePath(name);
    return mounts;
}

void SetShellRootsProvider(std::function<TShellRoots()> provider)
{
    TRootsCache& cache = Cache();
    const std::lock_guard lock(cache.Lock);
    cache.Provider = provider ? std::move(provider) : SystemShellRoots;
    cache.Roots.reset();
}

TShellRoots CurrentShellRoots()
{
    TRootsCache& cache = Cache();
    const std::lock_guard lock(cache.Lock);
    if (!cache.Roots)
        cache.Roots = cache.Provider();
    return *cache.Roots;
}

void RefreshShellRoots()
{
    TRootsCache& cache = Cache();
    const std::lock_guard lock(cache.Lock);
    cache.Roots = cache.Provider();
}

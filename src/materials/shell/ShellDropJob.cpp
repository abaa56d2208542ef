#include "materials/shell/ShellDropJob.h"

#include "foundation/UDropFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The device of Path's file system; -1 when it cannot be read.
long long DeviceOf(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return static_cast<long long>(info.st_dev);
}

// Renames Source to Target unless Target exists; errno tells why not.
bool RenameNoReplace(const QString& source, const QString& target)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                       RENAME_NOREPLACE)
           == 0;
}

// Copies Source (a file, a link or a folder with everything in it) to Target, which must
// not exist; false as soon as one part fails or Cancelled is set. Created tells whether
// Target was made (and so may be removed again).
bool CopyTree(const QString& source, const QString& target, const std::atomic<bool>& cancelled, bool& created)
{
    if (cancelled)
        return false;
    const QFileInfo info(source);
    if (info.isSymLink())
        return created = QFile::link(info.symLinkTarget(), target);
    if (!info.isDir())
        return created = QFile::copy(source, target);
    if (!QDir().mkdir(target))
        return false;
    created = true;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        bool inner = false;
        if (!CopyTree(entry.filePath(), target + QLatin1Char('/') + entry.fileName(), cancelled, inner))
            return false;
    }
    return true;
}

bool RemoveTree(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

QString NameList(const QStringList& paths)
{
    QStringList names;
    for (const QString& path : paths)
        names << QFileInfo(path).fileName();
    return names.join(QLatin1Char('\n'));
}

} // namespace

Qt::DropAction ShellDropAction(const QStringList& sources, const QString& targetFolder, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & Qt::ControlModifier) && (modifiers & Qt::ShiftModifier))
        return Qt::LinkAction;
    if (modifiers & Qt::ControlModifier)
        return Qt::CopyAction;
    const long long target = DeviceOf(targetFolder);
    for (const QString& source : sources)
        if (target < 0 || DeviceOf(source) != target)
            return Qt::CopyAction;
    return Qt::MoveAction;
}

QStringList ShellDropPaths(const QMimeData* data)
{
    QStringList paths = LocalFilesOf(data);
    for (QString& path : paths)
        path = QDir::cleanPath(path);
    return paths;
}

QString TShellDropResult::Message() const
{
    QStringList parts;
    if (!Skipped.isEmpty())
        parts << QStringLiteral("同じ名前のものがあるため、次のファイルは処理しませんでした。\n") + NameList(Skipped);
    if (!Failed.isEmpty())
        parts << QStringLiteral("次のファイルは処理できませんでした。\n") + NameList(Failed);
    return parts.join(QStringLiteral("\n\n"));
}

// ---------------------------------------------------------------------------------------

TShellDropJob::TShellDropJob(QStringList sources, QString targetFolder, Qt::DropAction action, TDoneEvent onDone)
    : FSources(std::move(sources)), FTarget(QDir::cleanPath(std::move(targetFolder))), FAction(action), FOnDone(std::move(onDone))
{
    FThread = std::thread([this] { Execute(); });
}

TShellDropJob::~TShellDropJob()
{
    FCancelled = true;
    if (FThread.joinable())
        FThread.join();
}

void TShellDropJob::Execute()
{
    for (const QString& source : FSources) {
        if (FCancelled)
            break;
        DropOne(source);
    }
    QMetaObject::invokeMethod(
        &FGuiContext,
        [this] {
            if (FOnDone)
                FOnDone(FResult);
            FFinished = true;
        },
        Qt::QueuedConnection);
}

void TShellDropJob::DropOne(const QString& source)
{
    const QFileInfo info(source);
    const QString target = FTarget + QLatin1Char('/') + info.fileName();
    // Moving an object into the folder it lies in changes nothing.
    if (FAction == Qt::MoveAction && QDir::cleanPath(info.absolutePath()) == FTarget)
        return;
    if (!info.exists() && !info.isSymLink()) {
        FResult.Failed << source;
        return;
    }
    // A folder never goes into itself.
    if (FTarget == source || FTarget.startsWith(source + QLatin1Char('/'))) {
        FResult.Failed << source;
        return;
    }
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        FResult.Skipped << source;
        return;
    }
    if (FAction == Qt::LinkAction) {
        if (!QFile::link(source, target))
            FResult.Failed << source;
        return;
    }
    if (FAction == Qt::MoveAction) {
        if (RenameNoReplace(source, target))
            return;
        if (errno == EEXIST) {
            FResult.Skipped << source;
            return;
        }
        if (errno != EXDEV) {
            FResult.Failed << source;
            return;
        }
    }
    // A copy, or a move across file systems, which removes the original once the copy is whole.
    bool created = false;
    if (!CopyTree(source, target, FCancelled, created)) {
        if (created)
            RemoveTree(target);
        FResult.Failed << source;
        return;
    }
    if (FAction == Qt::MoveAction && !RemoveTree(source))
        FResult.Failed << source;
}

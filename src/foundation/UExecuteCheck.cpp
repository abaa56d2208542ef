#include "foundation/UExecuteCheck.h"

#include "foundation/UAppFrameHooks.h"

#include "platform/core/NativePath.h"
#include "platform/storage/PosixFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// The instance locks this process took; they are held until it ends.
std::vector<vcl::TFileDescriptor>& ExecuteBlockers()
{
    static std::vector<vcl::TFileDescriptor> blockers;
    return blockers;
}

QString RuntimeFolder()
{
    for (const char* variable : {"LABELDESIGNER_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (!folder.isEmpty())
            return folder;
    }
    return QDir::tempPath();
}

} // namespace

bool MayWriteFolder(const QString& folder)
{
    return access(QFile::encodeName(vcl::ToNativePath(folder)).constData(), W_OK) == 0;
}

bool IsPowerUser()
{
    return MayWriteFolder(vcl::FromNativePath(QCoreApplication::applicationDirPath()));
}

bool TrySelectUsablePrinter()
{
    const auto& select = AppFrameHooks().TrySelectUsablePrinter;
    if (!select)
        return true;
    try {
        return select();
    } catch (...) {
        return false;
    }
}

QString InstanceLockPath(const QString& mutexName)
{
    // The user's number keeps users apart where the folder is the shared temporary one.
    const QString name = QString(mutexName).replace(u'/', u'_');
    return QDir(RuntimeFolder()).filePath(QStringLiteral("%1.%2.lock").arg(name).arg(getuid()));
}

bool IsAlreadyRunning(const QString& mutexName)
{
    vcl::TFileDescriptor lock;
    if (vcl::OpenFile(InstanceLockPath(mutexName), O_RDWR | O_CREAT, lock) != vcl::S_OK)
        return true;
    struct flock record{};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET; // l_start and l_len 0: the whole file
    if (fcntl(lock.Get(), F_OFD_SETLK, &record) != 0)
        return true;
    ExecuteBlockers().push_back(std::move(lock));
    return false;
}

bool CheckExecuteConditions(TExecuteCondition conditions, const TExecuteProbes& probes)
{
    using Flag = TExecuteConditionFlag;
    using vcl::TBitBtnKind;
    const auto refuse = [](const QString& message) {
        AppMessageBox(message, {TBitBtnKind::bkOK}, 0, 0);
        return false;
    };
    if (conditions.Contains(Flag::ecNeedHighColor) && probes.IsPaletteDisplay()
        && AppMessageBox(QStringLiteral("$(SysMsgNotEnoughColor)"), {TBitBtnKind::bkYes, TBitBtnKind::bkNo}, 0, 0)
               == vcl::mrNo)
        return false;
    if (conditions.Contains(Flag::ecPowerUsers) && !probes.IsPowerUser())
        return refuse(QStringLiteral("$(SysMsgNotPowerUsers)"));
    if (conditions.Contains(Flag::ecNeedPrinter) && !probes.TrySelectUsablePrinter())
        return refuse(QStringLiteral("$(SysMsgNotDefaultPrinter)"));
    if (conditions.Contains(Flag::ecExclusive)
        && probes.IsAlreadyRunning(ExpandMacroString(QStringLiteral("$(SysMutexID)"))))
        return refuse(QStringLiteral("$(SysMsgAlreadyRun)"));
    return true;
}

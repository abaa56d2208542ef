#include "materials/shell/MountsNotifier.h"

#include "materials/shell/ShellRoots.h"

TMountsNotifier::TMountsNotifier(const QString& gvfsFolder, std::chrono::milliseconds pollInterval,
                                 std::function<void()> onChange)
    : FOnChange(std::move(onChange)), FMounts(QStringLiteral("/proc/self/mounts")), FGvfsFolder(gvfsFolder)
{
    if (FMounts.open(QIODevice::ReadOnly)) {
        FMountsNotifier = std::make_unique<QSocketNotifier>(FMounts.handle(), QSocketNotifier::Exception);
        QObject::connect(FMountsNotifier.get(), &QSocketNotifier::activated, FMountsNotifier.get(),
                         [this] { FOnChange(); });
    } else {
        qWarning("%s: %s; mounts are not followed", qPrintable(FMounts.fileName()), qPrintable(FMounts.errorString()));
    }
    if (FGvfsFolder.isEmpty())
        return;
    FGvfsMounts = GvfsMounts(FGvfsFolder);
    QObject::connect(&FGvfsPoll, &QTimer::timeout, &FGvfsPoll, [this] { PollGvfsFolder(); });
    FGvfsPoll.start(pollInterval);
}

TMountsNotifier::~TMountsNotifier() = default;

void TMountsNotifier::PollGvfsFolder()
{
    QStringList mounts = GvfsMounts(FGvfsFolder);
    if (mounts == FGvfsMounts)
        return;
    FGvfsMounts = std::move(mounts);
    FOnChange();
}

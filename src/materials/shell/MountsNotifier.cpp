#include "materials/shell/MountsNotifier.h"

TMountsNotifier::TMountsNotifier(std::function<void()> onChange) : FMounts(QStringLiteral("/proc/self/mounts"))
{
    if (!FMounts.open(QIODevice::ReadOnly)) {
        qWarning("%s: %s; mounts are not followed", qPrintable(FMounts.fileName()), qPrintable(FMounts.errorString()));
        return;
    }
    FNotifier = std::make_unique<QSocketNotifier>(FMounts.handle(), QSocketNotifier::Exception);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(), [onChange = std::move(onChange)] { onChange(); });
}

#pragma once
// TMountsNotifier: calls OnChange on the GUI thread after each mount and unmount. The
// kernel flags /proc/self/mounts as exceptional whenever the mount table changes, which a
// socket notifier of the exception kind sees.

#include <QFile>
#include <QSocketNotifier>

#include <functional>
#include <memory>

class TMountsNotifier {
public:
    // Without the mount table (no /proc) nothing is reported.
    explicit TMountsNotifier(std::function<void()> onChange);

private:
    QFile FMounts;
    std::unique_ptr<QSocketNotifier> FNotifier;
};

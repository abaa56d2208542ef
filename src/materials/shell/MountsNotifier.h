#pragma once
// TMountsNotifier: calls OnChange on the GUI thread after each mount and unmount, and when
// a GVfs mount comes or goes. The kernel flags /proc/self/mounts as exceptional whenever
// the mount table changes, which a socket notifier of the exception kind sees. GVfs mounts
// change no mount table: they are the sub-folders of one folder, which its FUSE daemon
// lists by itself, so no file watch hears of them; the folder's list is read again at each
// poll interval instead (a missing folder lists nothing, and one made later is seen).

#include <QFile>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class TMountsNotifier {
public:
    // Without the mount table (no /proc) mounts are not reported; without GvfsFolder (empty)
    // GVfs mounts are not.
    TMountsNotifier(const QString& gvfsFolder, std::chrono::milliseconds pollInterval, std::function<void()> onChange);
    ~TMountsNotifier();

    // Whether GVfs mounts are followed.
    bool FollowsGvfsMounts() const { return FGvfsPoll.isActive(); }

private:
    void PollGvfsFolder();

    std::function<void()> FOnChange;
    QFile FMounts;
    std::unique_ptr<QSocketNotifier> FMountsNotifier;
    QString FGvfsFolder;
    QStringList FGvfsMounts; // as last read
    QTimer FGvfsPoll;
};

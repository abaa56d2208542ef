#pragma once
// TMountsNotifier: calls OnChange on the GUI thread after each mount and unmount, and when
// an entry of the GVfs folder comes or goes. The kernel flags /proc/self/mounts as
// exceptional whenever the mount table changes, which a socket notifier of the exception
// kind sees. GVfs mounts change no mount table: they are the sub-folders of one folder,
// which inotify watches. That folder is looked for again at each mount change, so that
// one made (or mounted over) later is watched from then on. inotify sees only what this
// machine's file calls change: a FUSE daemon that lists a new entry by itself raises no event.

#include <QFile>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <memory>

class TInotifyWatch;

class TMountsNotifier {
public:
    // Without the mount table (no /proc) mounts are not reported; without GvfsFolder (empty
    // or missing) its entries are not.
    TMountsNotifier(const QString& gvfsFolder, std::function<void()> onChange);
    ~TMountsNotifier();

    // Whether the GVfs folder is watched now.
    bool WatchesGvfsFolder() const { return FGvfsWatch >= 0; }

private:
    void MountsChanged();
    void WatchGvfsFolder();
    void GvfsFolderChanged();

    std::function<void()> FOnChange;
    QFile FMounts;
    std::unique_ptr<QSocketNotifier> FMountsNotifier;
    QString FGvfsFolder;
    std::unique_ptr<TInotifyWatch> FInotify;
    std::unique_ptr<QSocketNotifier> FGvfsNotifier;
    int FGvfsWatch = -1;
};

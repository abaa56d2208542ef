#pragma once
// TShFilesWatcher: the shell list view's watcher. A thread of its own waits on one folder
// (inotify; its own entries, not its subfolders') and reports to the owner on the GUI
// thread once the folder has been quiet for the settle time. The watch is in place when
// the constructor or SetFolder returns.
//
// Threads: construct, use and destroy the watcher on the GUI thread, and never inside its
// callback. It runs there, from a queued call that Stop disarms; the destructor stops and
// joins the thread.

#include "materials/shell/InotifyWatch.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

class TShFilesWatcher {
public:
    using TChangeEvent = std::function<void(TShFilesWatcher& sender, const QString& folder)>;

    // Watches Folder (native path; nothing when it does not exist) for the changes of Filter
    // (TInotifyWatch::MaskOfFilter); starts the thread at once.
    TShFilesWatcher(const QString& folder, uint32_t filter, TChangeEvent onFolderChange,
                    std::chrono::milliseconds settleTime = std::chrono::milliseconds(2000));
    ~TShFilesWatcher();
    TShFilesWatcher(const TShFilesWatcher&) = delete;
    TShFilesWatcher& operator=(const TShFilesWatcher&) = delete;

    // Watches Folder instead (nothing when it does not exist), dropping a change of the
    // old folder that waits to be reported. Nothing when the folder is the one watched.
    void SetFolder(const QString& folder);
    // The folder watched, empty when none.
    QString Folder() const;
    // Clears the callback (a call already queued does nothing) and ends the thread.
    void Stop();

private:
    // Watches the existing folder Folder instead of the current one (under the lock).
    void Watch(const QString& folder);
    void Execute();
    void DeliverChange(const QString& folder);

    const uint32_t FFilter;
    const std::chrono::milliseconds FSettleTime;
    TChangeEvent FOnFolderChange; // GUI thread only
    QObject FGuiContext;          // receives the queued calls on the GUI thread
    TInotifyWatch FWatch;

    mutable std::mutex FLock;
    QString FFolder;
    int FWatchId = -1;
    bool FFolderChanged = false;
    bool FStopped = false;

    std::thread FThread;
};

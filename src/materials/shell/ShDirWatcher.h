#pragma once
// TShDirWatcher: the shell tree view's watcher. A thread of its own waits on the watched
// folders (inotify) and reports to the owner on the GUI thread once they have been quiet
// for the settle time, so that a burst of changes (a copy of many files) gives one
// refresh. It also holds back the shell controls' device reports until none has come for
// their settle time and then delivers every one of them, in the order they came.
//
// inotify watches single folders: the watcher watches exactly the folders it is handed
// (the tree hands it the folders of its expanded nodes), only those that exist. A folder
// that goes (deleted, moved, unmounted) is a change and leaves the list. The watches are
// in place when the constructor or SetFolders returns; a change waiting to be reported
// stays when the list is replaced.
//
// Threads: construct, use and destroy the watcher on the GUI thread, and never inside its
// callbacks. They run there, from a queued call that Stop disarms; the destructor stops
// and joins the thread.

#include "materials/shell/InotifyWatch.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct TDeviceChangeData;

// How long the folders must stay quiet before a change is reported, and how long no
// further device report may come before the waiting ones are delivered.
struct TShDirSettleTimes {
    std::chrono::milliseconds Folders{1500};
    std::chrono::milliseconds Devices{1000};
};

class TShDirWatcher {
public:
    using TDeviceEvent = std::function<void(TShDirWatcher& sender, const TDeviceChangeData& data)>;
    using TChangeEvent = std::function<void(TShDirWatcher& sender)>;

    // Watches the existing folders of Folders (native paths) for the changes of Filter
    // (TInotifyWatch::MaskOfFilter); starts the thread at once.
    TShDirWatcher(const QStringList& folders, uint32_t filter, TDeviceEvent onDeviceChange,
                  TChangeEvent onFoldersChange, TShDirSettleTimes settleTimes = {});
    ~TShDirWatcher();
    TShDirWatcher(const TShDirWatcher&) = delete;
    TShDirWatcher& operator=(const TShDirWatcher&) = delete;

    // Watches the existing folders of List instead (none: the watching pauses) unless they
    // are the folders watched already; True when they were replaced.
    bool SetFolders(const QStringList& list);
    // The folders watched, each with a trailing "/", sorted.
    QStringList Folders() const;
    // Queues a device report when a device callback is set.
    void DeviceChanged(const TDeviceChangeData& data);
    // Clears both callbacks (a call already queued does nothing) and ends the thread.
    void Stop();

private:
    // Watches the existing ones of Folders instead of the current ones (under the lock).
    void Watch(const QStringList& folders);
    void Execute();
    // Ends the watches of Events that ended, dropping their folders from the list;
    // whether Events hold a change the filter asks for (under the lock).
    bool TakeEvents(const std::vector<TInotifyWatch::TEvent>& events);
    void DeliverDeviceReports();
    void DeliverFoldersChange();

    const uint32_t FFilter;
    const TShDirSettleTimes FSettleTimes;
    TDeviceEvent FOnDeviceChange; // GUI thread only
    TChangeEvent FOnFoldersChange;
    QObject FGuiContext;          // receives the queued calls on the GUI thread
    TInotifyWatch FWatch;

    mutable std::mutex FLock;
    QStringList FFolders;
    std::vector<std::pair<QString, int>> FWatches; // folder, watch descriptor
    bool FStopped = false;
    bool FReportsArrived = false;
    std::vector<TDeviceChangeData> FPendingReports; // waiting for quiet
    std::vector<TDeviceChangeData> FReadyReports;   // handed to the GUI thread

    std::thread FThread;
};

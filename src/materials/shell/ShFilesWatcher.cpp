/*
 * Reports changes in one folder to the GUI thread after a quiet period. SetFolder and Stop change
 * the shared state under FLock and then wake the thread, which sleeps in FWatch.Wait until there
 * is something to do and reads that state afresh each time. Each change moves the due time on;
 * once it has passed, a queued call carries the folder's name to DeliverChange.
 */
#include "materials/shell/ShFilesWatcher.h"

#include "materials/shell/WatchedFolders.h"

#include "platform/core/Exceptions.h"

#include <QMetaObject>


TShFilesWatcher::TShFilesWatcher(const QString& folder, uint32_t filter, TChangeEvent onFolderChange,
                                 std::chrono::milliseconds settleTime)
    : FFilter(filter), FSettleTime(settleTime), FOnFolderChange(std::move(onFolderChange))
{
    // The watch is added before the thread exists, so this call needs no lock.
    Watch(ExistingFolder(folder));
    FThread = std::thread([this] { Execute(); });
}

TShFilesWatcher::~TShFilesWatcher()
{
    Stop();
    FThread.join();
}

void TShFilesWatcher::SetFolder(const QString& folder)
{
    const QString existing = ExistingFolder(folder);
    {
        std::lock_guard lock(FLock);
        if (existing == FFolder && (FWatchId >= 0 || existing.isEmpty()))
            return; // the folder watched (one that went is watched again)
        Watch(existing);
        FFolderChanged = true;
    }
    FWatch.Wake();
}

QString TShFilesWatcher::Folder() const
{
    std::lock_guard lock(FLock);
    return FFolder;
}

void TShFilesWatcher::Stop()
{
    FOnFolderChange = nullptr;
    {
        std::lock_guard lock(FLock);
        FStopped = true;
    }
    FWatch.Wake();
}

void TShFilesWatcher::Watch(const QString& folder)
{
    FWatch.RemoveWatch(FWatchId);
    FWatchId = folder.isEmpty() ? -1 : FWatch.AddWatch(folder, TInotifyWatch::MaskOfFilter(FFilter));
    FFolder = FWatchId >= 0 ? folder : QString();
}

void TShFilesWatcher::Execute()
{
    using TClock = TInotifyWatch::TClock;
    TClock::time_point changeDue = TInotifyWatch::Never;
    try {
        for (;;) {
            const TInotifyWatch::TWakeUp wakeUp = FWatch.Wait(changeDue);
            std::lock_guard lock(FLock);
            if (FStopped)
                return;
            // Done before the events are read, so that a change of the new folder in the same
            // wake-up still sets a due time.
            if (std::exchange(FFolderChanged, false))
                changeDue = TInotifyWatch::Never;
            bool changed = false;
            for (const TInotifyWatch::TEvent& event : wakeUp.Events) {
                if (event.Watch >= 0 && event.Watch != FWatchId)
                    continue; // an earlier folder's
                changed = changed || TInotifyWatch::IsChange(FFilter, event);
                // FFolder keeps its name here: the report can still name the folder that went, and
                // SetFolder with the same path sees the negative FWatchId and watches it again.
                if (event.Watch >= 0 && TInotifyWatch::EndsWatch(event)) {
                    FWatch.RemoveWatch(FWatchId);
                    FWatchId = -1;
                }
            }
            // With a settle time of 2000 ms, changes at 0 and 1500 ms give one report at about
            // 3500 ms.
            if (changed)
                changeDue = TClock::now() + FSettleTime;
            if (TClock::now() >= changeDue) {
                changeDue = TInotifyWatch::Never;
                QMetaObject::invokeMethod(
                    &FGuiContext, [this, folder = FFolder] { DeliverChange(folder); }, Qt::QueuedConnection);
            }
        }
    } catch (const vcl::Exception& e) {
        qWarning("The folder watcher ends: %s", e.what());
    }
}

void TShFilesWatcher::DeliverChange(const QString& folder)
{
    if (!FOnFolderChange)
        return;
    const TChangeEvent onFolderChange = FOnFolderChange;
    onFolderChange(*this, folder);
}

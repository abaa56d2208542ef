#include "materials/shell/ShDirWatcher.h"

#include "materials/shell/DeviceChangeData.h"
#include "materials/shell/WatchedFolders.h"

#include "platform/core/Exceptions.h"

#include <QHash>
#include <QMetaObject>
#include <QSet>

#include <algorithm>
#include <iterator>

using TClock = TInotifyWatch::TClock;

TShDirWatcher::TShDirWatcher(const QStringList& folders, uint32_t filter, TDeviceEvent onDeviceChange,
                             TChangeEvent onFoldersChange, TShDirSettleTimes settleTimes)
    : FFilter(filter), FSettleTimes(settleTimes), FOnDeviceChange(std::move(onDeviceChange)),
      FOnFoldersChange(std::move(onFoldersChange))
{
    Watch(ExistingFolders(folders));
    FThread = std::thread([this] { Execute(); });
}

TShDirWatcher::~TShDirWatcher()
{
    Stop();
    FThread.join();
}

bool TShDirWatcher::SetFolders(const QStringList& list)
{
    std::lock_guard lock(FLock);
    // A folder watched already is not looked at again: when it goes, its watch ends and
    // takes it off the list.
    const QStringList folders = ExistingFolders(list, FFolders);
    if (folders == FFolders)
        return false;
    Watch(folders);
    return true;
}

QStringList TShDirWatcher::Folders() const
{
    std::lock_guard lock(FLock);
    return FFolders;
}

void TShDirWatcher::DeviceChanged(const TDeviceChangeData& data)
{
    if (!FOnDeviceChange)
        return;
    {
        std::lock_guard lock(FLock);
        FPendingReports.push_back(data);
        FReportsArrived = true;
    }
    FWatch.Wake();
}

void TShDirWatcher::Stop()
{
    FOnDeviceChange = nullptr;
    FOnFoldersChange = nullptr;
    {
        std::lock_guard lock(FLock);
        FStopped = true;
    }
    FWatch.Wake();
}

void TShDirWatcher::Watch(const QStringList& folders)
{
    const uint32_t mask = TInotifyWatch::MaskOfFilter(FFilter);
    // A tree hands over thousands of folders: the old watches are looked up, not searched.
    QHash<QString, int> oldWatches;
    oldWatches.reserve(static_cast<qsizetype>(FWatches.size()));
    for (const auto& [folder, watch] : FWatches)
        oldWatches.insert(folder, watch);
    std::vector<std::pair<QString, int>> watches;
    QSet<int> kept;
    QStringList watched;
    for (const QString& folder : folders) {
        const auto old = oldWatches.constFind(folder);
        const int watch = old != oldWatches.constEnd() ? old.value() : FWatch.AddWatch(folder, mask);
        if (watch < 0)
            continue; // gone meanwhile, or not to be read
        watches.emplace_back(folder, watch);
        kept.insert(watch);
        watched << folder;
    }
    for (const auto& old : FWatches) {
        // Two names of one folder share its watch.
        if (!kept.contains(old.second))
            FWatch.RemoveWatch(old.second);
    }
    FWatches = std::move(watches);
    FFolders = watched;
}

void TShDirWatcher::Execute()
{
    TClock::time_point changeDue = TInotifyWatch::Never;
    TClock::time_point devicesDue = TInotifyWatch::Never;
    try {
        for (;;) {
            const std::vector<TInotifyWatch::TEvent> events = FWatch.Wait(std::min(changeDue, devicesDue));
            {
                std::lock_guard lock(FLock);
                if (FStopped)
                    return;
                if (std::exchange(FReportsArrived, false))
                    devicesDue = TClock::now() + FSettleTimes.Devices;
                if (TakeEvents(events))
                    changeDue = TClock::now() + FSettleTimes.Folders;
                if (TClock::now() >= devicesDue) {
                    devicesDue = TInotifyWatch::Never;
                    std::move(FPendingReports.begin(), FPendingReports.end(), std::back_inserter(FReadyReports));
                    FPendingReports.clear();
                    QMetaObject::invokeMethod(&FGuiContext, [this] { DeliverDeviceReports(); }, Qt::QueuedConnection);
                }
            }
            if (TClock::now() >= changeDue) {
                changeDue = TInotifyWatch::Never;
                QMetaObject::invokeMethod(&FGuiContext, [this] { DeliverFoldersChange(); }, Qt::QueuedConnection);
            }
        }
    } catch (const vcl::Exception& e) {
        qWarning("The folder watcher ends: %s", e.what());
    }
}

bool TShDirWatcher::TakeEvents(const std::vector<TInotifyWatch::TEvent>& events)
{
    bool changed = false;
    for (const TInotifyWatch::TEvent& event : events) {
        const auto ofEvent = [&](const auto& entry) { return entry.second == event.Watch; };
        if (event.Watch >= 0 && std::none_of(FWatches.begin(), FWatches.end(), ofEvent))
            continue; // a watch removed already
        changed = changed || TInotifyWatch::IsChange(FFilter, event);
        if (event.Watch < 0 || !TInotifyWatch::EndsWatch(event))
            continue;
        FWatch.RemoveWatch(event.Watch);
        for (const auto& entry : FWatches)
            if (ofEvent(entry))
                FFolders.removeOne(entry.first);
        FWatches.erase(std::remove_if(FWatches.begin(), FWatches.end(), ofEvent), FWatches.end());
    }
    return changed;
}

void TShDirWatcher::DeliverDeviceReports()
{
    std::vector<TDeviceChangeData> reports;
    {
        std::lock_guard lock(FLock);
        reports.swap(FReadyReports);
    }
    for (const TDeviceChangeData& report : reports) {
        if (!FOnDeviceChange)
            return;
        // The callback may stop the watcher: keep it alive while it runs.
        const TDeviceEvent onDeviceChange = FOnDeviceChange;
        onDeviceChange(*this, report);
    }
}

void TShDirWatcher::DeliverFoldersChange()
{
    if (!FOnFoldersChange)
        return;
    const TChangeEvent onFoldersChange = FOnFoldersChange;
    onFoldersChange(*this);
}

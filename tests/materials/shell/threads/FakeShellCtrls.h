#pragma once
// Shell controls as the process-wide control list sees them, and the wait for their reports.

#include "materials/shell/ShDirWatcher.h"
#include "materials/shell/ShellCtrlList.h"
#include "materials/shell/threads/WatcherFixtures.h"

#include <algorithm>
#include <chrono>
#include <vector>

inline constexpr TShDirSettleTimes ShortTimes{std::chrono::milliseconds(100), std::chrono::milliseconds(100)};

// A tree view as the list sees it: its reports arrive through its directory watcher.
class TFakeTreeView : public TShellCtrl {
public:
    TFakeTreeView() { TShellCtrlList::Instance().Add(*this); }
    ~TFakeTreeView() { TShellCtrlList::Instance().Remove(*this); }
    TShDirWatcher* DeviceWatcher() override { return &FWatcher; }

    std::vector<TDeviceChangeData> Reports;

private:
    TShDirWatcher FWatcher{{}, 2, [this](TShDirWatcher&, const TDeviceChangeData& data) { Reports.push_back(data); },
                           nullptr, ShortTimes};
};

class TFakeListView : public TShellCtrl {
public:
    TFakeListView() { TShellCtrlList::Instance().Add(*this); }
    ~TFakeListView() { TShellCtrlList::Instance().Remove(*this); }
    TShDirWatcher* DeviceWatcher() override { return nullptr; }
};

// Whether each tree has Count reports once their settle time has passed a few times.
inline bool ReportsSettle(const std::vector<const TFakeTreeView*>& trees, size_t count)
{
    const auto all = [&] {
        return std::all_of(trees.begin(), trees.end(), [&](const auto* tree) { return tree->Reports.size() >= count; });
    };
    if (!EventsUntil(all))
        return false;
    RunEventsFor(static_cast<int>(3 * ShortTimes.Devices.count()));
    return std::all_of(trees.begin(), trees.end(), [&](const auto* tree) { return tree->Reports.size() == count; });
}

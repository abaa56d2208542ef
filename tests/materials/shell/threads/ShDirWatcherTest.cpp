#include "materials/shell/ShDirWatcher.h"

#include "materials/shell/DeviceChangeData.h"
#include "materials/shell/threads/WatcherFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

namespace {

constexpr uint32_t NameFilter = 3; // file and folder names
constexpr TShDirSettleTimes ShortTimes{400ms, 300ms};

struct DirWatcherTest : ::testing::Test {
    std::unique_ptr<TShDirWatcher> Watch(const QStringList& folders, uint32_t filter = NameFilter,
                                         TShDirSettleTimes times = ShortTimes)
    {
        return std::make_unique<TShDirWatcher>(
            folders, filter, [this](TShDirWatcher&, const TDeviceChangeData& data) { reports.push_back(data); },
            [this](TShDirWatcher&) { changes.push_back(TClock::now()); }, times);
    }
    // Whether no further report comes while the events of a few settle times are handled.
    bool StaysQuiet(size_t changesSeen, std::chrono::milliseconds settle = ShortTimes.Folders)
    {
        RunEventsFor(static_cast<int>(3 * settle.count()));
        return changes.size() == changesSeen;
    }

    TScratchFolders scratch;
    std::vector<TClock::time_point> changes;
    std::vector<TDeviceChangeData> reports;
};

TDeviceChangeData Report(const QString& text, int eventCode)
{
    TDeviceChangeData data;
    data.Text = text;
    data.EventCode = eventCode;
    return data;
}

} // namespace

TEST_F(DirWatcherTest, ABurstOfNewFilesGivesOneReportAfterTheQuietTime)
{
    const QString folder = scratch.Folder("burst");
    const auto watcher = Watch({scratch.Folder("other"), folder});
    TScratchFolders::MakeFiles(folder, "file", 50);
    const TClock::time_point lastFile = TClock::now();
    ASSERT_TRUE(EventsUntil([&] { return !changes.empty(); }));
    EXPECT_GE(changes[0] - lastFile, ShortTimes.Folders);
    EXPECT_TRUE(StaysQuiet(1));
}

TEST_F(DirWatcherTest, TheFilterChoosesTheChangesThatCount)
{
    struct TCase {
        const char* name;
        uint32_t filter;
        std::function<void(const QString& folder)> change;
        bool reported;
    };
    const auto newFile = [](const QString& folder) { TScratchFolders::MakeFiles(folder, "new", 1); };
    const auto newFolder = [](const QString& folder) { QDir(folder).mkdir("sub"); };
    const auto write = [](const QString& folder) {
        QFile file(QDir(folder).filePath("old0"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("more");
    };
    const auto chmod = [](const QString& folder) {
        ::chmod(QFile::encodeName(QDir(folder).filePath("old0")).constData(), 0600);
    };
    const TCase cases[] = {
        {"folder names see a new folder", 2, newFolder, true},
        {"folder names alone miss a new file", 2, newFile, false},
        {"folder names miss a write", 2, write, false},
        {"file names see a new file", 1, newFile, true},
        {"attributes see a mode change", 4, chmod, true},
        {"attributes miss a new file", 4, newFile, false},
        {"last write sees a write", 16, write, true},
        {"size sees a write", 8, write, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        const QString folder = scratch.Folder(c.name);
        TScratchFolders::MakeFiles(folder, "old", 1);
        const auto watcher = Watch({folder}, c.filter, {100ms, 100ms});
        c.change(folder);
        if (c.reported)
            EXPECT_TRUE(EventsUntil([&] { return !changes.empty(); }));
        else
            EXPECT_TRUE(StaysQuiet(0, 100ms));
    }
}

TEST_F(DirWatcherTest, OnlyAnotherListOfExistingFoldersReplacesTheList)
{
    const QString a = scratch.Folder("a");
    const QString b = scratch.Folder("b");
    const auto watcher = Watch({b, a, scratch.Folder("missing") + "/gone"});
    const QStringList both{a + "/", b + "/"};
    EXPECT_EQ(watcher->Folders(), both) << "existing folders only, sorted, with a trailing slash";

    EXPECT_FALSE(watcher->SetFolders({b + "/", a})) << "the same folders";
    EXPECT_FALSE(watcher->SetFolders({a, b, a, scratch.Folder("missing") + "/gone"})) << "the same existing folders";
    EXPECT_EQ(watcher->Folders(), both);

    EXPECT_TRUE(watcher->SetFolders({a}));
    EXPECT_EQ(watcher->Folders(), QStringList{a + "/"});
    TScratchFolders::MakeFiles(b, "unwatched", 3);
    EXPECT_TRUE(StaysQuiet(0)) << "a folder left out is no longer watched";

    EXPECT_TRUE(watcher->SetFolders({}));
    TScratchFolders::MakeFiles(a, "paused", 3);
    EXPECT_TRUE(StaysQuiet(0)) << "an empty list pauses the watching";

    EXPECT_TRUE(watcher->SetFolders({a, b}));
    TScratchFolders::MakeFiles(b, "resumed", 3);
    EXPECT_TRUE(EventsUntil([&] { return changes.size() == 1; }));
}

TEST_F(DirWatcherTest, AFolderThatGoesIsAChangeAndLeavesTheList)
{
    const QString kept = scratch.Folder("kept");
    const QString gone = scratch.Folder("gone");
    const auto watcher = Watch({kept, gone});
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_TRUE(EventsUntil([&] { return watcher->Folders() == QStringList{kept + "/"}; }));
    EXPECT_TRUE(EventsUntil([&] { return changes.size() == 1; }));
    EXPECT_FALSE(watcher->SetFolders({kept, gone})) << "the folder left does not come back";
}

TEST_F(DirWatcherTest, StopWhileAChangeIsWaitedOutOrQueuedCallsNothing)
{
    struct TCase {
        const char* name;
        bool stop;
        std::chrono::milliseconds blocked; // the GUI thread busy before the stop
    };
    const TCase cases[] = {
        {"not stopped: the change is reported", false, 0ms},
        {"stopped while the change is waited out", true, 100ms},
        {"stopped with the report queued", true, 1000ms},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        const QString folder = scratch.Folder(c.name);
        const auto watcher = Watch({folder});
        TScratchFolders::MakeFiles(folder, "file", 1);
        std::this_thread::sleep_for(c.blocked);
        if (c.stop)
            watcher->Stop();
        if (c.stop)
            EXPECT_TRUE(StaysQuiet(0));
        else
            EXPECT_TRUE(EventsUntil([&] { return changes.size() == 1; }));
    }
}

TEST_F(DirWatcherTest, DeviceReportsWithinTheSettleTimeAreAllDeliveredInOrder)
{
    const auto watcher = Watch({});
    watcher->DeviceChanged(Report("Music (/media/disc)", DBT_DEVICEARRIVAL));
    std::this_thread::sleep_for(ShortTimes.Devices / 3);
    watcher->DeviceChanged(Report(" (/media/stick)", DBT_DEVICEREMOVECOMPLETE));
    const TClock::time_point lastReport = TClock::now();
    ASSERT_TRUE(EventsUntil([&] { return reports.size() == 2; }));
    EXPECT_GE(TClock::now() - lastReport, ShortTimes.Devices) << "delivered after the quiet time";
    EXPECT_EQ(reports[0].Text, "Music (/media/disc)");
    EXPECT_EQ(reports[0].EventCode, DBT_DEVICEARRIVAL);
    EXPECT_EQ(reports[1].Text, " (/media/stick)");
    EXPECT_EQ(reports[1].EventCode, DBT_DEVICEREMOVECOMPLETE);

    watcher->DeviceChanged(Report("Later (/media/disc)", DBT_DEVICEARRIVAL));
    ASSERT_TRUE(EventsUntil([&] { return reports.size() == 3; }));
    EXPECT_EQ(reports[2].Text, "Later (/media/disc)");
    RunEventsFor(static_cast<int>(3 * ShortTimes.Devices.count()));
    EXPECT_EQ(reports.size(), 3u) << "each report once";
}

TEST_F(DirWatcherTest, StopDropsTheDeviceReportsWaiting)
{
    const auto watcher = Watch({});
    watcher->DeviceChanged(Report("Music (/media/disc)", DBT_DEVICEARRIVAL));
    watcher->Stop();
    RunEventsFor(static_cast<int>(3 * ShortTimes.Devices.count()));
    EXPECT_TRUE(reports.empty());
}

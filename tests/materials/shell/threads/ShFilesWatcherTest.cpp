#include "materials/shell/ShFilesWatcher.h"

#include "materials/shell/threads/WatcherFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

namespace {

constexpr uint32_t NameFilter = 3; // file and folder names
constexpr std::chrono::milliseconds ShortSettle = 400ms;

struct FilesWatcherTest : ::testing::Test {
    std::unique_ptr<TShFilesWatcher> Watch(const QString& folder)
    {
        return std::make_unique<TShFilesWatcher>(
            folder, NameFilter,
            [this](TShFilesWatcher&, const QString& changed) {
                folders.push_back(changed);
                times.push_back(TClock::now());
            },
            ShortSettle);
    }
    // Whether no further report comes while the events of a few settle times are handled.
    bool StaysQuiet(size_t reportsSeen)
    {
        RunEventsFor(static_cast<int>(3 * ShortSettle.count()));
        return folders.size() == reportsSeen;
    }

    TScratchFolders scratch;
    std::vector<QString> folders;
    std::vector<TClock::time_point> times;
};

} // namespace

TEST_F(FilesWatcherTest, ABurstOfNewFilesGivesOneReportAfterTheQuietTime)
{
    const QString folder = scratch.Folder("burst");
    const auto watcher = Watch(folder + "/");
    EXPECT_EQ(watcher->Folder(), folder);
    TScratchFolders::MakeFiles(folder, "file", 50);
    const TClock::time_point lastFile = TClock::now();
    ASSERT_TRUE(EventsUntil([&] { return !folders.empty(); }));
    EXPECT_GE(times[0] - lastFile, ShortSettle);
    EXPECT_EQ(folders[0], folder);
    EXPECT_TRUE(StaysQuiet(1));
}

TEST_F(FilesWatcherTest, AnotherFolderIsWatchedInsteadAndTheOldOnesChangeIsDropped)
{
    const QString a = scratch.Folder("a");
    const QString b = scratch.Folder("b");
    const auto watcher = Watch(a);
    TScratchFolders::MakeFiles(a, "before", 3);
    watcher->SetFolder(b);
    EXPECT_EQ(watcher->Folder(), b);
    TScratchFolders::MakeFiles(a, "after", 3);
    EXPECT_TRUE(StaysQuiet(0)) << "neither the waiting change nor later ones of the old folder";

    TScratchFolders::MakeFiles(b, "new", 3);
    ASSERT_TRUE(EventsUntil([&] { return folders.size() == 1; }));
    EXPECT_EQ(folders[0], b);
}

TEST_F(FilesWatcherTest, TheSameFolderAgainKeepsTheChangeWaiting)
{
    const QString a = scratch.Folder("a");
    const auto watcher = Watch(a);
    TScratchFolders::MakeFiles(a, "file", 3);
    watcher->SetFolder(a + "/");
    ASSERT_TRUE(EventsUntil([&] { return folders.size() == 1; }));
    EXPECT_EQ(folders[0], a);
}

TEST_F(FilesWatcherTest, AMissingFolderIsNoneAndAFolderThatGoesIsAChange)
{
    const QString a = scratch.Folder("a");
    const auto watcher = Watch(a + "/missing");
    EXPECT_EQ(watcher->Folder(), QString());
    watcher->SetFolder(a);
    ASSERT_TRUE(QDir(a).removeRecursively());
    ASSERT_TRUE(EventsUntil([&] { return folders.size() == 1; }));
    EXPECT_EQ(folders[0], a);

    ASSERT_TRUE(QDir().mkpath(a));
    watcher->SetFolder(a);
    TScratchFolders::MakeFiles(a, "again", 1);
    EXPECT_TRUE(EventsUntil([&] { return folders.size() == 2; })) << "the folder made anew is watched again";
}

TEST_F(FilesWatcherTest, StopWhileAChangeIsWaitedOutCallsNothing)
{
    const QString folder = scratch.Folder("a");
    const auto watcher = Watch(folder);
    TScratchFolders::MakeFiles(folder, "file", 1);
    std::this_thread::sleep_for(1000ms); // the report queued, the GUI thread busy
    watcher->Stop();
    EXPECT_TRUE(StaysQuiet(0));
}

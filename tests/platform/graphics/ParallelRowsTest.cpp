// Row bands: every row is worked on exactly once, the bands spread over several
// threads, and bands that cut rows into bands themselves finish.

#include "platform/graphics/ParallelRows.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// Enough bytes per row for a band of its own on every thread.
constexpr int64_t LargeRow = int64_t(64) << 20;

TEST(ParallelRowsTest, EveryRowOnceWhateverTheBandCount)
{
    for (int rows : {1, 2, 7, 100, 1001})
        for (int64_t bytesPerRow : {int64_t(1), int64_t(100000), LargeRow}) {
            std::vector<std::atomic<int>> visits(static_cast<size_t>(rows));
            vcl::ForEachRowBand(rows, bytesPerRow, [&](int first, int last) {
                ASSERT_LE(0, first);
                ASSERT_LE(first, last);
                ASSERT_LE(last, rows);
                for (int row = first; row < last; ++row)
                    ++visits[static_cast<size_t>(row)];
            });
            for (int row = 0; row < rows; ++row)
                EXPECT_EQ(visits[static_cast<size_t>(row)], 1) << rows << " rows, row " << row;
        }
}

TEST(ParallelRowsTest, BandsRunOnSeveralThreads)
{
    if (QThreadPool::globalInstance()->maxThreadCount() < 2 || std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "pixel work is held to one thread";
    std::mutex lock;
    std::set<std::thread::id> threads;
    std::atomic<int> running{0};
    vcl::ForEachRowBand(64, LargeRow, [&](int, int) {
        ++running;
        // Every band waits a little for the others, so that no thread takes them all.
        for (int spin = 0; spin < 1000000 && running < 2; ++spin)
            QThread::yieldCurrentThread();
        std::lock_guard<std::mutex> guard(lock);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_GE(threads.size(), 2u);
}

TEST(ParallelRowsTest, NestedBandsFinish)
{
    std::atomic<int> rows{0};
    vcl::ForEachRowBand(32, LargeRow, [&](int first, int last) {
        for (int row = first; row < last; ++row)
            vcl::ForEachRowBand(16, LargeRow, [&](int innerFirst, int innerLast) { rows += innerLast - innerFirst; });
    });
    EXPECT_EQ(rows, 32 * 16);
}

} // namespace

#include "materials/FImageBrowserLoader.h"

#include "materials/threads/GatedImagePack.h"

#include "imaging/UPictureEx.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

// Whether Condition came to hold within 10 s; the other thread makes it hold.
template <class TCondition>
bool Eventually(TCondition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct ImageLoadThreadTest : ::testing::Test {
    ImageLoadThreadTest()
    {
        loader.OnResultPosted = [this] { posts.Post(); };
        loader.SetImagePack(&pack);
    }
    ~ImageLoadThreadTest() override
    {
        pack.OpenAll();
        loader.Stop();
    }
    // The indices of every waiting result, oldest first, with the widths of their pictures.
    std::vector<std::pair<int, int>> TakeAll()
    {
        std::vector<std::pair<int, int>> taken;
        TPictureEx picture;
        bool failed = false;
        for (int index; (index = loader.TakeResult(picture, failed)) >= 0;)
            taken.emplace_back(index, failed ? -1 : picture.Width());
        return taken;
    }

    TGatedImagePack pack;
    TPostCounter posts;
    TImageLoadThread loader;
};

} // namespace

TEST_F(ImageLoadThreadTest, DrainAndStopReturnAtOnceBeforeAnyRequest)
{
    loader.Drain();
    TPictureEx picture;
    bool failed = true;
    EXPECT_EQ(loader.TakeResult(picture, failed), -1);
    loader.Stop();
    loader.RequestImage(1);
    pack.OpenAll();
    loader.Drain();
    EXPECT_TRUE(pack.Starts().empty()) << "a request after the stop is ignored";
}

TEST_F(ImageLoadThreadTest, TheNewestRequestComesFirstAndARepeatKeepsItsPlace)
{
    loader.RequestImage(1);
    ASSERT_EQ(pack.WaitForStarts(1), std::vector<int>{1});
    for (int index : {2, 3, 4, 2})
        loader.RequestImage(index);
    pack.OpenAll();
    ASSERT_TRUE(posts.WaitFor(4));
    EXPECT_EQ(pack.Starts(), (std::vector<int>{1, 4, 3, 2}));
    EXPECT_EQ(TakeAll(), (std::vector<std::pair<int, int>>{{1, 1}, {4, 4}, {3, 3}, {2, 2}})) << "oldest result first";
}

TEST_F(ImageLoadThreadTest, DrainWaitsForTheImageInHandAndDiscardsEverything)
{
    loader.RequestImage(5);
    ASSERT_EQ(pack.WaitForStarts(1).size(), 1u);
    loader.RequestImage(6);
    loader.RequestImage(7);
    auto drained = std::async(std::launch::async, [this] { loader.Drain(); });
    ASSERT_TRUE(Eventually([this] { return loader.RequestCount() == 0; }));
    EXPECT_EQ(drained.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout)
        << "image 5 is still being made";
    pack.Open(5);
    drained.get();
    EXPECT_TRUE(TakeAll().empty());
    EXPECT_EQ(pack.Starts(), std::vector<int>{5}) << "the queued requests were forgotten";

    // The worker serves new requests after a drain.
    pack.OpenAll();
    loader.RequestImage(8);
    ASSERT_TRUE(posts.WaitFor(2));
    EXPECT_EQ(TakeAll(), (std::vector<std::pair<int, int>>{{8, 8}}));
}

TEST_F(ImageLoadThreadTest, StopFinishesTheImageInHandAndIgnoresTheRest)
{
    loader.RequestImage(3);
    ASSERT_EQ(pack.WaitForStarts(1).size(), 1u);
    loader.RequestImage(4);
    auto stopped = std::async(std::launch::async, [this] { loader.Stop(); });
    ASSERT_TRUE(Eventually([this] { return loader.Stopped(); }));
    pack.Open(3);
    stopped.get();
    EXPECT_EQ(posts.Count(), 1);
    EXPECT_EQ(pack.Starts(), std::vector<int>{3});
    loader.RequestImage(9);
    EXPECT_EQ(TakeAll(), (std::vector<std::pair<int, int>>{{3, 3}}));
}

TEST_F(ImageLoadThreadTest, AnImageWhoseProducerRaisesIsReportedAsFailed)
{
    pack.SetFailing({2});
    pack.OpenAll();
    loader.RequestImage(1);
    ASSERT_TRUE(posts.WaitFor(1));
    loader.RequestImage(2);
    ASSERT_TRUE(posts.WaitFor(2));
    loader.RequestImage(3);
    ASSERT_TRUE(posts.WaitFor(3));
    EXPECT_EQ(TakeAll(), (std::vector<std::pair<int, int>>{{1, 1}, {2, -1}, {3, 3}}));
}

TEST_F(ImageLoadThreadTest, TheWorkerPausesWhileSixteenResultsWait)
{
    loader.RequestImage(1);
    ASSERT_EQ(pack.WaitForStarts(1).size(), 1u);
    for (int index = 2; index <= 20; ++index)
        loader.RequestImage(index);
    pack.OpenAll();
    const size_t waiting = TImageLoadThread::MaxWaitingResults;
    ASSERT_TRUE(posts.WaitFor(waiting));
    EXPECT_EQ(pack.Starts().size(), waiting) << "no image starts while 16 results wait";
    TPictureEx picture;
    bool failed = false;
    EXPECT_EQ(loader.TakeResult(picture, failed), 1) << "the oldest result";
    ASSERT_TRUE(posts.WaitFor(waiting + 1));
    EXPECT_EQ(pack.Starts().size(), waiting + 1) << "taking one makes room for one";
    for (size_t i = 0; i < waiting; ++i)
        EXPECT_GE(loader.TakeResult(picture, failed), 1);
    ASSERT_TRUE(posts.WaitFor(20));
    EXPECT_EQ(TakeAll().size(), 3u);
}

TEST_F(ImageLoadThreadTest, WithoutAPackTheRequestsWait)
{
    pack.OpenAll();
    loader.SetImagePack(nullptr);
    loader.RequestImage(4);
    loader.RequestImage(5);
    TGatedImagePack other;
    other.OpenAll();
    loader.SetImagePack(&other);
    ASSERT_TRUE(posts.WaitFor(2));
    EXPECT_EQ(other.Starts(), (std::vector<int>{5, 4}));
    EXPECT_TRUE(pack.Starts().empty());
    loader.Drain();
}

// The worker team: every piece runs exactly once, helpers run beside the caller, calls made
// while the team is busy (nested or from another thread) finish on their own thread, a failing
// piece passes on to the caller and leaves the team usable, and a team that has gone to sleep
// wakes.

#include "platform/core/WorkerTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;

// Runs Pieces pieces with Helpers helpers and gives how often each piece ran.
std::vector<int> VisitsOf(vcl::TWorkerTeam& team, int pieces, int helpers)
{
    std::vector<std::atomic<int>> visits(static_cast<size_t>(std::max(pieces, 0)));
    team.Run(pieces, helpers, [&](int piece) { ++visits.at(static_cast<size_t>(piece)); });
    return std::vector<int>(visits.begin(), visits.end());
}

// The threads the pieces of one call ran on; every piece waits for a second one to start, so
// that no thread takes them all while another is free.
std::set<std::thread::id> ThreadsOfCall(vcl::TWorkerTeam& team, int pieces, int helpers)
{
    std::mutex lock;
    std::set<std::thread::id> threads;
    std::atomic<int> started{0};
    team.Run(pieces, helpers, [&](int) {
        ++started;
        const auto until = std::chrono::steady_clock::now() + milliseconds(500);
        while (started < 2 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        const std::lock_guard<std::mutex> guard(lock);
        threads.insert(std::this_thread::get_id());
    });
    return threads;
}

TEST(WorkerTeamTest, EveryPieceOnceWhateverTheHelpers)
{
    vcl::TWorkerTeam team(3);
    for (int pieces : {0, 1, 2, 5, 1000})
        for (int helpers : {-1, 0, 1, 3, 50}) {
            const std::vector<int> visits = VisitsOf(team, pieces, helpers);
            for (int piece = 0; piece < pieces; ++piece)
                EXPECT_EQ(visits[static_cast<size_t>(piece)], 1)
                    << pieces << " pieces, " << helpers << " helpers, piece " << piece;
        }
}

TEST(WorkerTeamTest, HelpersRunBesideTheCaller)
{
    vcl::TWorkerTeam team(3);
    EXPECT_GE(ThreadsOfCall(team, 16, 3).size(), 2u);
    // No helpers asked for, or none in the team: the caller alone.
    EXPECT_EQ(ThreadsOfCall(team, 16, 0), std::set<std::thread::id>{std::this_thread::get_id()});
    vcl::TWorkerTeam empty(0);
    EXPECT_EQ(ThreadsOfCall(empty, 16, 4), std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(WorkerTeamTest, ASleepingTeamWakes)
{
    vcl::TWorkerTeam team(2);
    for (int call = 0; call < 3; ++call) {
        // Longer than the team waits actively before it sleeps.
        std::this_thread::sleep_for(milliseconds(20));
        EXPECT_GE(ThreadsOfCall(team, 8, 2).size(), 2u) << "call " << call;
    }
}

TEST(WorkerTeamTest, CallsWhileBusyFinishOnTheirOwnThread)
{
    vcl::TWorkerTeam team(3);
    std::atomic<int> inner{0};
    std::mutex lock;
    std::vector<bool> innerOnOwnThread;
    team.Run(8, 3, [&](int) {
        const std::thread::id outer = std::this_thread::get_id();
        bool own = true;
        team.Run(5, 3, [&](int) {
            ++inner;
            own = own && std::this_thread::get_id() == outer;
        });
        const std::lock_guard<std::mutex> guard(lock);
        innerOnOwnThread.push_back(own);
    });
    EXPECT_EQ(inner, 8 * 5);
    EXPECT_EQ(innerOnOwnThread, std::vector<bool>(8, true));

    // Two threads calling at once: both finish with every piece run once.
    std::atomic<int> total{0};
    const auto call = [&] {
        for (int round = 0; round < 200; ++round)
            team.Run(7, 3, [&](int) { ++total; });
    };
    std::thread other(call);
    call();
    other.join();
    EXPECT_EQ(total, 2 * 200 * 7);
}

TEST(WorkerTeamTest, AFailingPiecePassesOnAndTheTeamGoesOn)
{
    vcl::TWorkerTeam team(3);
    const std::thread::id caller = std::this_thread::get_id();
    for (const bool onCaller : {true, false}) {
        std::atomic<int> done{0};
        std::atomic<bool> helperRan{false};
        EXPECT_THROW(team.Run(64, 3,
                              [&](int) {
                                  const bool isCaller = std::this_thread::get_id() == caller;
                                  helperRan = helperRan || !isCaller;
                                  // The caller leaves the pieces to the helpers until one has
                                  // run.
                                  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                                  while (isCaller && !onCaller && !helperRan &&
                                         std::chrono::steady_clock::now() < until)
                                      std::this_thread::yield();
                                  if (isCaller == onCaller)
                                      throw std::runtime_error("piece failed");
                                  std::this_thread::sleep_for(milliseconds(1));
                                  ++done;
                              }),
                     std::runtime_error)
            << (onCaller ? "on the caller" : "on a helper");
        // No piece was still running when the call returned, and not every one ran.
        const int afterReturn = done;
        std::this_thread::sleep_for(milliseconds(20));
        EXPECT_EQ(done, afterReturn);
        EXPECT_LT(afterReturn, 63);
        EXPECT_EQ(VisitsOf(team, 100, 3), std::vector<int>(100, 1));
    }
}

} // namespace

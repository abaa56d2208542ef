#include "platform/core/WorkerTeam.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <utility>

namespace vcl {

namespace {

// How long a team thread waits actively for the next call, and a caller for its helpers,
// before sleeping: longer than the gap between the passes of one piece of work, short enough
// that an idle program soon stops spending processor time.
constexpr std::chrono::microseconds ActiveWait{1000};

void PauseInSpin()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Waits until Done(Value) holds: actively for ActiveWait, then asleep until Value changes.
template <typename T, typename Done>
T AwaitValue(const std::atomic<T>& value, Done done)
{
    T now = value.load(std::memory_order_acquire);
    const auto until = std::chrono::steady_clock::now() + ActiveWait;
    for (unsigned round = 1; !done(now); ++round) {
        if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) {
            for (; !done(now); now = value.load(std::memory_order_acquire))
                value.wait(now, std::memory_order_acquire);
            break;
        }
        PauseInSpin();
        now = value.load(std::memory_order_acquire);
    }
    return now;
}

} // namespace

TWorkerTeam& TWorkerTeam::Global()
{
    // The processors the process may run on, which a narrowed affinity (a pinned process,
    // a container) makes fewer than the machine has: more threads would spin beside the
    // working ones while they wait.
    static TWorkerTeam team(std::max(1, QThread::idealThreadCount()) - 1);
    return team;
}

TWorkerTeam::TWorkerTeam(int threads)
{
    FThreads.reserve(static_cast<size_t>(std::max(threads, 0)));
    for (int i = 0; i < threads; ++i)
        FThreads.emplace_back([this] { Serve(); });
}

TWorkerTeam::~TWorkerTeam()
{
    FStopping.store(true, std::memory_order_release);
    FCalls.fetch_add(1, std::memory_order_release);
    FCalls.notify_all();
    for (std::thread& thread : FThreads)
        thread.join();
}

void TWorkerTeam::Run(int pieces, int helpers, const std::function<void(int piece)>& piece)
{
    helpers = std::min({helpers, Threads(), pieces - 1});
    bool idle = false;
    if (helpers <= 0 || !FBusy.compare_exchange_strong(idle, true, std::memory_order_acquire)) {
        for (int i = 0; i < pieces; ++i)
            piece(i);
        return;
    }
    FPiece = &piece;
    FPieces = pieces;
    FNextPiece.store(0, std::memory_order_relaxed);
    FFinished.store(0, std::memory_order_relaxed);
    FSeats.store(helpers, std::memory_order_release);
    FCalls.fetch_add(1, std::memory_order_release);
    FCalls.notify_all();
    RunPiecesCatching();
    // The helpers are done with the call before it returns.
    const int seated = helpers - FSeats.exchange(0, std::memory_order_acq_rel);
    AwaitValue(FFinished, [seated](int finished) { return finished == seated; });
    const std::exception_ptr failure = std::exchange(FFailure, nullptr);
    FBusy.store(false, std::memory_order_release);
    if (failure)
        std::rethrow_exception(failure);
}

void TWorkerTeam::Serve()
{
    uint32_t seen = 0; // the count when the team was made
    for (;;) {
        seen = AwaitValue(FCalls, [seen](uint32_t calls) { return calls != seen; });
        if (FStopping.load(std::memory_order_acquire))
            return;
        if (!TakeSeat())
            continue;
        RunPiecesCatching();
        FFinished.fetch_add(1, std::memory_order_release);
        FFinished.notify_all();
    }
}

bool TWorkerTeam::TakeSeat()
{
    int seats = FSeats.load(std::memory_order_relaxed);
    while (seats > 0)
        if (FSeats.compare_exchange_weak(seats, seats - 1, std::memory_order_acquire, std::memory_order_relaxed))
            return true;
    return false;
}

void TWorkerTeam::RunPiecesCatching()
{
    try {
        for (int i = FNextPiece.fetch_add(1, std::memory_order_relaxed); i < FPieces;
             i = FNextPiece.fetch_add(1, std::memory_order_relaxed))
            (*FPiece)(i);
    } catch (...) {
        // The first failure of a call passes on to its caller; no further pieces are taken.
        FNextPiece.store(FPieces, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> guard(FFailureLock);
        if (!FFailure)
            FFailure = std::current_exception();
    }
}

} // namespace vcl

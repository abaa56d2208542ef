#pragma once
// A team of threads kept for data-parallel work: a call hands out numbered pieces to the
// calling thread and to as many team threads as it asks for, and returns when every piece is
// done. Team threads that have finished wait actively for a short while before they sleep, so
// that the passes of one piece of work (a blur's row and column passes, an effect chain, the
// bands of a printed page) find them awake; a sleeping team is woken with one call, not thread
// by thread.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vcl {

class TWorkerTeam {
public:
    // The team of the process: one thread fewer than the processors the process may run on.
    static TWorkerTeam& Global();

    explicit TWorkerTeam(int threads);
    ~TWorkerTeam();
    TWorkerTeam(const TWorkerTeam&) = delete;
    TWorkerTeam& operator=(const TWorkerTeam&) = delete;

    int Threads() const { return static_cast<int>(FThreads.size()); }

    // Calls Piece(i) once for every i in [0, Pieces), on the calling thread and on up to
    // Helpers team threads, each taking the next piece left until none is. While a call runs,
    // other calls (from its pieces or from other threads) run all their pieces on their own
    // thread, so nesting never waits for a thread that is not running. When a piece fails, no
    // further pieces start, and the first failure is raised to the caller once the pieces that
    // had started are done.
    void Run(int pieces, int helpers, const std::function<void(int piece)>& piece);

private:
    void Serve();
    bool TakeSeat();
    void RunPiecesCatching();

    // The current call: set by its caller before it opens the seats.
    const std::function<void(int)>* FPiece = nullptr;
    int FPieces = 0;
    std::atomic<int> FNextPiece{0};
    // Team threads the call still takes; the caller closes them once its own pieces are done.
    std::atomic<int> FSeats{0};
    std::atomic<int> FFinished{0};
    std::mutex FFailureLock;
    std::exception_ptr FFailure;

    std::atomic<bool> FBusy{false};
    std::atomic<uint32_t> FCalls{0};
    std::atomic<bool> FStopping{false};
    std::vector<std::thread> FThreads;
};

} // namespace vcl

#include "platform/graphics/ParallelRows.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace vcl {

namespace {

constexpr int64_t MinimumBytesPerBand = int64_t(4) << 20;
// The rows are cut into this many pieces per band; a band takes the next piece left
// until none is, so that a thread that starts late or runs slowly holds no others back.
constexpr int PiecesPerBand = 4;

// The bands of one call after the caller's band 0. Band B, once running, starts bands
// 2B + 1 and 2B + 2 before its own work, so that the pool threads are woken in a tree
// rather than one after another by the caller; a band no pool thread is free for runs
// where it would have been started.
class TBandTree {
public:
    TBandTree(int rows, int bands, const std::function<void(int, int)>& work)
        : FRows(rows), FBands(bands), FPieces(std::min(rows, bands * PiecesPerBand)), FWork(work),
          FPool(QThreadPool::globalInstance())
    {
    }

    // Runs band 0 on the calling thread, and returns when every band is done.
    void Run()
    {
        RunBand(0);
        FDone.acquire(FBands);
    }

private:
    int PieceStart(int piece) const { return static_cast<int>(static_cast<int64_t>(FRows) * piece / FPieces); }

    void Start(int band)
    {
        if (band < FBands && !FPool->tryStart([this, band] { RunBand(band); }))
            RunBand(band);
    }

    void RunBand(int band)
    {
        Start(2 * band + 1);
        Start(2 * band + 2);
        for (int piece = FNext++; piece < FPieces; piece = FNext++)
            FWork(PieceStart(piece), PieceStart(piece + 1));
        FDone.release();
    }

    const int FRows, FBands, FPieces;
    std::atomic<int> FNext{0};
    const std::function<void(int, int)>& FWork;
    QThreadPool* const FPool;
    QSemaphore FDone;
};

} // namespace

void ForEachRowBand(int rows, int64_t bytesPerRow, const std::function<void(int first, int last)>& work)
{
    if (rows <= 0)
        return;
    QThreadPool* pool = QThreadPool::globalInstance();
    const int64_t total = static_cast<int64_t>(rows) * std::max<int64_t>(bytesPerRow, 1);
    const int bands = static_cast<int>(
        std::clamp<int64_t>(total / MinimumBytesPerBand, 1, std::min(std::max(pool->maxThreadCount(), 1), rows)));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    TBandTree(rows, bands, work).Run();
}

} // namespace vcl

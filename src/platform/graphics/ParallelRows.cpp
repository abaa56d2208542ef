#include "platform/graphics/ParallelRows.h"

#include "platform/core/WorkerTeam.h"

#include <QThreadPool>

#include <algorithm>

namespace vcl {

namespace {

constexpr int64_t MinimumBytesPerBand = int64_t(4) << 20;
// The rows are cut into this many pieces per band; a band takes the next piece left
// until none is, so that a thread that starts late or runs slowly holds no others back.
constexpr int PiecesPerBand = 4;

} // namespace

int PixelWorkThreads()
{
    return std::max(QThreadPool::globalInstance()->maxThreadCount(), 1);
}

void ForEachRowBand(int rows, int64_t bytesPerRow, const std::function<void(int first, int last)>& work)
{
    if (rows <= 0)
        return;
    const int threadLimit = PixelWorkThreads();
    const int64_t total = static_cast<int64_t>(rows) * std::max<int64_t>(bytesPerRow, 1);
    const int bands =
        static_cast<int>(std::clamp<int64_t>(total / MinimumBytesPerBand, 1, std::min(threadLimit, rows)));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    const int pieces = std::min(rows, bands * PiecesPerBand);
    const auto pieceStart = [&](int piece) { return static_cast<int>(static_cast<int64_t>(rows) * piece / pieces); };
    TWorkerTeam::Global().Run(pieces, bands - 1, [&](int piece) { work(pieceStart(piece), pieceStart(piece + 1)); });
}

} // namespace vcl

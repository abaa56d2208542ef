#include "platform/graphics/ParallelRows.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>

namespace vcl {

namespace {

constexpr int64_t MinimumBytesPerBand = int64_t(4) << 20;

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
    QSemaphore done;
    int started = 0;
    auto bandStart = [rows, bands](int band) { return static_cast<int>(static_cast<int64_t>(rows) * band / bands); };
    for (int band = 1; band < bands; ++band) {
        const int first = bandStart(band), last = bandStart(band + 1);
        const bool queued = pool->tryStart([&work, &done, first, last] {
            work(first, last);
            done.release();
        });
        if (queued)
            ++started;
        else
            work(first, last);
    }
    work(0, bandStart(1));
    done.acquire(started);
}

} // namespace vcl

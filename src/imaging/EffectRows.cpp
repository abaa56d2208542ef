#include "imaging/EffectRows.h"

#include "foundation/UPhasedProgress.h"
#include "platform/graphics/ParallelRows.h"

#include <algorithm>

namespace {

// Rows of a chunk between two progress updates: enough for every thread to get a band.
constexpr int64_t ChunkBytes = int64_t(32) << 20;

} // namespace

int EffectRowSteps(int height) { return height / EffectRowsPerStep + 1; }

TEffectPhase::TEffectPhase(TPhasedProgressBase* progress, int32_t last)
    : FProgress(progress)
{
    if (FProgress)
        FProgress->BeginPhase(0, last);
}

TEffectPhase::~TEffectPhase()
{
    if (FProgress)
        FProgress->EndPhase();
}

void TEffectPhase::Step()
{
    if (FProgress)
        FProgress->StepIt();
}

void RunEffectRows(int height, int64_t bytesPerRow, TPhasedProgressBase* progress,
                   const std::function<void(int first, int last)>& work)
{
    if (height <= 0)
        return;
    if (!progress) {
        vcl::ForEachRowBand(height, bytesPerRow, work);
        return;
    }
    const int64_t stepBytes = std::max<int64_t>(bytesPerRow, 1) * EffectRowsPerStep;
    const int64_t stepsPerChunk = std::max<int64_t>(1, (ChunkBytes + stepBytes - 1) / stepBytes);
    const int chunkRows = static_cast<int>(std::min<int64_t>(stepsPerChunk * EffectRowsPerStep, height));
    for (int first = 0; first < height; first += chunkRows) {
        const int last = first + std::min(chunkRows, height - first);
        for (int row = first; row < last; row += EffectRowsPerStep)
            progress->StepIt();
        vcl::ForEachRowBand(last - first, bytesPerRow,
                            [&](int bandFirst, int bandLast) { work(first + bandFirst, first + bandLast); });
    }
}

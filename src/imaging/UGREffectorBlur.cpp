// The box blur and the unsharp mask built on it.

#include "imaging/CpuDispatch.h"
#include "imaging/EffectRows.h"
#include "imaging/UGREffector.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Horizontal sums of three samples fit in 16 bits, and so do three of those.
using TSum = uint16_t;

// A sum of nine 8-bit samples divided by 9, rounded half up: the (2s + 9) div 18 of a
// division table, computed so that the compiler turns it into vector multiplies.
inline uint8_t NinthOf(unsigned sum) { return static_cast<uint8_t>(TSum(sum + 4) / 9); }

// The sums of each sample with its left and right neighbours, edges repeated; the
// sums have the row's layout (for 32-bit rows the fourth lane is never used).
template <int Bytes>
LD_KERNEL_BODY void SumRow(const uint8_t* __restrict row, int width, TSum* __restrict sums)
{
    if (width == 1) {
        for (int k = 0; k < Bytes; ++k)
            sums[k] = TSum(3 * row[k]);
        return;
    }
    const int end = width * Bytes;
    for (int k = 0; k < Bytes; ++k)
        sums[k] = TSum(2 * row[k] + row[k + Bytes]);
    const uint8_t* __restrict inner = row + Bytes;
    TSum* __restrict innerSums = sums + Bytes;
    ForEachInBlocks<16>(end - 2 * Bytes, [=](int k) {
        innerSums[k] = TSum(inner[k - Bytes] + inner[k] + inner[k + Bytes]);
    });
    for (int k = end - Bytes; k < end; ++k)
        sums[k] = TSum(row[k - Bytes] + 2 * row[k]);
}

// The fourth byte of 32-bit pixels keeps its value.
template <int Bytes>
LD_KERNEL_BODY void DivideRow(const TSum* __restrict above, const TSum* __restrict middle,
                              const TSum* __restrict below, int width, uint8_t* __restrict dest)
{
    ForEachInBlocks<16>(width * Bytes, [=](int k) {
        const uint8_t value = NinthOf(unsigned(above[k] + middle[k] + below[k]));
        dest[k] = Bytes == 4 && (k & 3) == 3 ? dest[k] : value;
    });
}

struct TBlurPass {
    TConstPixelRows Source;
    TPixelRows Dest;
    int Width = 0;
    int Height = 0;
};

// Rows [First, Last) of one pass; each row of the source is summed once, except the
// one above and the one below the band, which neighbouring bands sum too.
template <int Bytes>
LD_KERNEL_BODY void BlurBand(const TBlurPass& pass, int first, int last)
{
    const size_t rowSums = size_t(pass.Width) * Bytes;
    std::vector<TSum> buffers(3 * rowSums);
    TSum* above = buffers.data();
    TSum* middle = above + rowSums;
    TSum* below = middle + rowSums;
    SumRow<Bytes>(pass.Source.Row(std::max(first - 1, 0)), pass.Width, above);
    SumRow<Bytes>(pass.Source.Row(first), pass.Width, middle);
    for (int y = first; y < last; ++y) {
        SumRow<Bytes>(pass.Source.Row(std::min(y + 1, pass.Height - 1)), pass.Width, below);
        DivideRow<Bytes>(above, middle, below, pass.Width, pass.Dest.Row(y));
        TSum* const free = above;
        above = middle;
        middle = below;
        below = free;
    }
}

template <int Bytes>
constexpr auto BlurBandKernel = CompiledTwice<&BlurBand<Bytes>>();

void RunBlurPass(const TBlurPass& pass, int bytesPerPixel, TPhasedProgressBase* progress)
{
    RunEffectRows(pass.Height, int64_t(pass.Width) * bytesPerPixel, progress, [&](int first, int last) {
        if (bytesPerPixel == 4)
            BlurBandKernel<4>(pass, first, last);
        else
            BlurBandKernel<3>(pass, first, last);
    });
}

// The fourth byte of 32-bit pixels keeps its value.
template <int Bytes>
LD_KERNEL_BODY void SharpenRow(const uint8_t* __restrict source, uint8_t* __restrict dest, int width)
{
    ForEachInBlocks<16>(width * Bytes, [=](int k) {
        const uint8_t value = static_cast<uint8_t>(std::clamp(2 * source[k] - dest[k], 0, 255));
        dest[k] = Bytes == 4 && (k & 3) == 3 ? dest[k] : value;
    });
}

template <int Bytes>
constexpr auto SharpenRowKernel = CompiledTwice<&SharpenRow<Bytes>>();

// Round(Amount), half to even; amounts beyond 32 bits take the nearest limit and a
// NaN none at all (a single pass).
int32_t BlurRadiusOf(double amount)
{
    if (std::isnan(amount))
        return 0;
    const double limited = std::clamp<double>(amount, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(vcl::Round(limited));
}

} // namespace

void TGREffectBlur::Execute()
{
    if (!PrepareDest())
        return;
    const int passes = std::max(Radius, 1);
    const int width = AreaWidth(), height = AreaHeight();
    const int64_t steps = int64_t(passes) * EffectRowSteps(height);
    TEffectPhase phase(Progress, static_cast<int32_t>(std::min<int64_t>(steps, std::numeric_limits<int32_t>::max())));
    if (width == 0 || height == 0)
        return;
    vcl::TBitmap between;
    if (passes > 1) {
        between.SetPixelFormat(Source->PixelFormat());
        between.SetSize(width, height);
    }
    // The targets alternate so that the last pass lands in Dest.
    vcl::TBitmap* target = passes % 2 == 1 ? Dest : &between;
    TBlurPass pass{SourceRows(), WritableRows(*target), width, height};
    RunBlurPass(pass, BytesPerPixel(), Progress);
    for (int done = 1; done < passes; ++done) {
        vcl::TBitmap* const previous = target;
        target = target == Dest ? &between : Dest;
        pass.Source = ReadableRows(*previous);
        pass.Dest = WritableRows(*target);
        RunBlurPass(pass, BytesPerPixel(), Progress);
    }
}

void TGREffectUnsharpMask::Execute()
{
    if (!PrepareDest())
        return;
    TEffectPhase phase(Progress, EffectRowSteps(AreaHeight()) + 1);
    TGREffectBlur blur;
    blur.Source = Source;
    blur.Dest = Dest;
    blur.Rect = Rect;
    blur.Progress = Progress;
    blur.Radius = BlurRadiusOf(Amount);
    blur.Execute();
    phase.Step();
    if (AreaWidth() == 0 || AreaHeight() == 0)
        return;
    const int width = AreaWidth();
    if (BytesPerPixel() == 4)
        MapRows([&](const uint8_t* source, uint8_t* dest) { SharpenRowKernel<4>(source, dest, width); });
    else
        MapRows([&](const uint8_t* source, uint8_t* dest) { SharpenRowKernel<3>(source, dest, width); });
}

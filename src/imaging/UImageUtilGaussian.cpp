// The recursive (fourth-order, causal plus anti-causal) approximation of the Gaussian,
// applied first down the columns and then along the rows. Independent lines are
// filtered side by side: the samples of one step of many lines lie next to each other
// (a row of the bitmap in the column pass, a transposed block of rows in the row pass),
// so the inner loops run across lines and the cost per pixel does not depend on the radius.

#include "imaging/GaussianFilter.h"
#include "imaging/PixelTranspose.h"
#include "imaging/UImageUtil.h"
#include "platform/graphics/ParallelRows.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

using vcl::TRect;

namespace {

constexpr double FixedPointRadiusLimit = 50;
constexpr int ColumnLanes = 128;               // columns' channels filtered together in the column pass
constexpr int RowBlock = 16;                   // rows filtered together in the row pass
// Lines filtered together where the work buffer is to fit in the second-level cache.
constexpr int MinCacheLanes = 64, MaxCacheLanes = 256;
constexpr int64_t DefaultCacheBytes = 1 << 20; // second-level cache where the system does not tell
// The vector fixed-point filters keep only the outputs of the lanes they filter together
// in the cache, whatever the number of lanes; their column strips are two cache lines wide,
// so that strips filtered side by side on the pool share few lines of the bitmap.
constexpr int VectorStripLanes = 128;

TGaussianCoefficients GaussianCoefficients(double radius)
{
    const double sigma = (std::fabs(radius) + 1) / std::sqrt(2 * std::log(255.0));
    const double a0 = 1.6803, a1 = 3.735, c0 = -0.6803, c1 = -0.2598;
    const double b0 = 1.783 / sigma, b1 = 1.723 / sigma, w0 = 0.6318 / sigma, w1 = 1.997 / sigma;
    const double e0 = std::exp(-b0), e1 = std::exp(-b1);
    const double cos0 = std::cos(w0), sin0 = std::sin(w0), cos1 = std::cos(w1), sin1 = std::sin(w1);
    const double n0 = a0 + c0;
    const double n1 = e1 * (c1 * sin1 - (c0 + 2 * a0) * cos1) + e0 * (a1 * sin0 - (2 * c0 + a0) * cos0);
    const double n2 = 2 * e0 * e1 * ((a0 + c0) * cos1 * cos0 - a1 * cos1 * sin0 - c1 * cos0 * sin1) +
                      c0 * e0 * e0 + a0 * e1 * e1;
    const double n3 = e1 * e0 * e0 * (c1 * sin1 - c0 * cos1) + e0 * e1 * e1 * (a1 * sin0 - a0 * cos0);
    const double scale = 1 / (sigma * 2.5066282746310005);

    TGaussianCoefficients k{};
    k.D[0] = -2 * e1 * cos1 - 2 * e0 * cos0;
    k.D[1] = 4 * cos1 * cos0 * e0 * e1 + e1 * e1 + e0 * e0;
    k.D[2] = -2 * cos0 * e0 * e1 * e1 - 2 * cos1 * e1 * e0 * e0;
    k.D[3] = e0 * e0 * e1 * e1;
    k.N[0] = n0 * scale;
    k.N[1] = n1 * scale;
    k.N[2] = n2 * scale;
    k.N[3] = n3 * scale;
    for (int i = 0; i < 3; ++i)
        k.M[i] = k.N[i + 1] - k.D[i] * k.N[0];
    k.M[3] = -k.D[3] * k.N[0];
    const double poles = 1 + k.D[0] + k.D[1] + k.D[2] + k.D[3];
    k.CausalGain = (k.N[0] + k.N[1] + k.N[2] + k.N[3]) / poles;
    k.AntiCausalGain = (k.M[0] + k.M[1] + k.M[2] + k.M[3]) / poles;
    return k;
}

// The filter of each arithmetic on the current path.
template <typename Arithmetic>
struct TLaneFilter;
template <>
struct TLaneFilter<TFixedArithmetic> {
    static constexpr TCpuKernel<decltype(FilterLanes<TFixedArithmetic>)> Kernel{
        &FilterLanes<TFixedArithmetic>, &FilterFixedLanesAvx2, &FilterFixedLanesAvx512};
};
template <>
struct TLaneFilter<TFloatArithmetic> {
    static constexpr TCpuKernel<decltype(FilterLanes<TFloatArithmetic>)> Kernel{&FilterLanes<TFloatArithmetic>,
                                                                                &FilterFloatLanesAvx2};
};

constexpr int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Whether the lines take an AVX2 filter, which keeps its work buffer within the cache;
// the common filter runs best on long lane loops (ColumnLanes, RowBlock).
bool FitsLanesToCache()
{
    return CurrentCpuPath() != TCpuPath::Baseline;
}

// Filtering costs about this many times a plain pass over the same bytes; the row
// bands are cut by that weight.
constexpr int64_t FilterCostPerByte = 16;

// Lanes whose work buffer over Steps steps (a value of ValueBytes per step and lane)
// fits in half of a core's second-level cache, in whole blocks of LaneBlock lanes; at
// most MaxCacheLanes.
int LanesFittingCache(int steps, int valueBytes)
{
    static const int64_t cacheBytes = [] {
        const long bytes = sysconf(_SC_LEVEL2_CACHE_SIZE);
        return bytes > 0 ? int64_t(bytes) : DefaultCacheBytes;
    }();
    const int64_t lanes = cacheBytes / 2 / (int64_t(steps + 8) * valueBytes);
    return static_cast<int>(std::min<int64_t>(lanes - lanes % LaneBlock, MaxCacheLanes));
}

// Calls Fn(Item, Work) for the independent items 0 .. Count - 1 in bands on the thread
// pool, every band with work buffers of its own. A band takes the next item left until
// none is, so that the bands whose threads start late or run slowly leave theirs to the others.
template <typename Value, typename Fn>
void ForEachItemOnPool(int count, int64_t bytesPerItem, Fn&& fn)
{
    std::atomic<int> next{0};
    vcl::ForEachRowBand(count, bytesPerItem, [&](int, int) {
        TFilterWork<Value> work;
        for (int item = next++; item < count; item = next++)
            fn(item, work);
    });
}

// The column pass's strips, in the order they are taken: whole strips of Lanes channels,
// then half strips, two for each thread that pixel work takes. The threads that are done
// with their whole strips early take the small pieces left, instead of waiting for one
// thread's last whole strip: with 23 strips of a 2835-pixel square on 15 threads, the pass
// waited for a second round of strips that 8 threads ran and 7 did not.
struct TColumnStrips {
    int Channels = 0;
    int Lanes = 0;
    int Whole = 0; // strips of Lanes channels

    TColumnStrips(int channels, int lanes, int threads)
        : Channels(channels), Lanes(lanes), Whole(std::max(0, (channels - threads * lanes) / lanes))
    {
    }
    int Half() const { return Lanes / 2; }
    int Count() const { return Whole + (Channels - Whole * Lanes + Half() - 1) / Half(); }
    int First(int strip) const { return strip < Whole ? strip * Lanes : Whole * Lanes + (strip - Whole) * Half(); }
    int Width(int strip) const { return std::min(strip < Whole ? Lanes : Half(), Channels - First(strip)); }
};

// The channels of a strip of the column pass over Height rows, for the current path's filter.
template <typename Arithmetic>
int ColumnStripLanes(int height)
{
    if constexpr (std::is_same_v<Arithmetic, TFixedArithmetic>)
        if (CurrentCpuPath() != TCpuPath::Baseline)
            return VectorStripLanes;
    return FitsLanesToCache() ? std::max(MinCacheLanes, LanesFittingCache(height, sizeof(typename Arithmetic::Value)))
                              : ColumnLanes;
}

// Strips of channels, independent of each other, on the thread pool.
template <typename Arithmetic>
void FilterColumns(TPixelRows rows, const TRect& r, int bpp, double radius)
{
    const auto k = Arithmetic::Convert(GaussianCoefficients(radius));
    uint8_t* top = rows.Row(r.Top) + r.Left * bpp;
    const int channels = (r.Right - r.Left) * bpp;
    const int height = r.Bottom - r.Top;
    const TColumnStrips strips(channels, ColumnStripLanes<Arithmetic>(height), vcl::PixelWorkThreads());
    ForEachItemOnPool<typename Arithmetic::Value>(
        strips.Count(), int64_t(height) * strips.Lanes * FilterCostPerByte, [&](int strip, auto& work) {
            TLaneFilter<Arithmetic>::Kernel(top + strips.First(strip), rows.Stride, height, strips.Width(strip), k,
                                          work);
        });
}

// Blocks of rows, independent of each other, on the thread pool; blocks for the
// cache have as many whole RowBlocks of rows as fit in it, at least one.
template <typename Arithmetic>
void FilterRows(TPixelRows rows, const TRect& r, int bpp, double radius)
{
    const auto k = Arithmetic::Convert(GaussianCoefficients(radius));
    const int width = r.Right - r.Left;
    const int fitting = LanesFittingCache(width, sizeof(typename Arithmetic::Value)) / bpp;
    const int rowBlock = FitsLanesToCache() ? std::max(RowBlock, fitting - fitting % RowBlock) : RowBlock;
    const int blocks = (r.Bottom - r.Top + rowBlock - 1) / rowBlock;
    ForEachItemOnPool<typename Arithmetic::Value>(
        blocks, int64_t(width) * bpp * rowBlock * FilterCostPerByte, [&](int block, auto& work) {
            const int y0 = r.Top + block * rowBlock;
            const int count = std::min(rowBlock, r.Bottom - y0);
            // The vector filters take a last block of few rows padded to whole vectors: the
            // lanes beyond its rows are filtered and left.
            const int lanes = FitsLanesToCache() ? RoundUp(count * bpp, LaneBlock) : count * bpp;
            work.Block.resize(static_cast<size_t>(width) * static_cast<size_t>(lanes));
            uint8_t* const left = rows.Row(y0) + r.Left * bpp;
            TransposePixels(bpp, left, rows.Stride, work.Block.data(), lanes, count, width);
            TLaneFilter<Arithmetic>::Kernel(work.Block.data(), lanes, width, lanes, k, work);
            TransposePixels(bpp, work.Block.data(), lanes, left, rows.Stride, width, count);
        });
}

template <typename Arithmetic>
void Blur(vcl::TBitmap& bitmap, const TRect& r, int bpp, double radiusX, double radiusY, bool filterX, bool filterY)
{
    const TPixelRows rows = WritableRows(bitmap);
    if (filterY)
        FilterColumns<Arithmetic>(rows, r, bpp, radiusY);
    if (filterX)
        FilterRows<Arithmetic>(rows, r, bpp, radiusX);
}

} // namespace

void GaussianBlurRect(vcl::TBitmap* bitmap, const TRect& rect, double radiusX, double radiusY)
{
    if (!bitmap)
        return;
    const int bpp = KernelBytesPerPixel(bitmap->PixelFormat());
    TRect r;
    if (bpp == 0 || !IntersectRectStrict(r, rect, TRect{0, 0, bitmap->Width(), bitmap->Height()}))
        return;
    // Not-a-number radii count as below 1.
    const bool filterX = radiusX >= 1 && std::isfinite(radiusX);
    const bool filterY = radiusY >= 1 && std::isfinite(radiusY);
    if (!filterX && !filterY)
        return;
    if (std::max(filterX ? radiusX : 0, filterY ? radiusY : 0) <= FixedPointRadiusLimit)
        Blur<TFixedArithmetic>(*bitmap, r, bpp, radiusX, radiusY, filterX, filterY);
    else
        Blur<TFloatArithmetic>(*bitmap, r, bpp, radiusX, radiusY, filterX, filterY);
}

void BlurBitmap(vcl::TBitmap* bitmap, double radius)
{
    if (bitmap)
        GaussianBlurRect(bitmap, TRect{0, 0, bitmap->Width(), bitmap->Height()}, radius, radius);
}

#include "imaging/UGRBlender.h"

#include "imaging/CpuDispatch.h"
#include "imaging/EffectRows.h"
#include "imaging/PixelRows.h"
#include "imaging/UImageUtil.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <array>
#include <vector>

using vcl::TBitmap;
using vcl::TPixelFormat;
using vcl::TRect;

namespace {

using TTable = std::array<uint8_t, 256 * BlendTableRowLength>;

TTable MakeBlendTable()
{
    TTable table{};
    for (int k = 0; k < 256; ++k)
        for (int j = 0; j < BlendTableRowLength; ++j)
            table[static_cast<size_t>(k * BlendTableRowLength + j)] = static_cast<uint8_t>((j - 255) * k / 255);
    return table;
}

const TTable Table = MakeBlendTable();

TRect BoundsOf(const TBitmap& bitmap) { return TRect{0, 0, bitmap.Width(), bitmap.Height()}; }

// D x K div 255 toward zero for |D| <= 255 and 0 <= K <= 255, the blend table's entry,
// from the magnitude in 16-bit arithmetic: m div 255 = (m + m shr 8 + 1) shr 8 for m < 65536.
inline int ScaledDifference(int difference, int weight)
{
    const unsigned magnitude = unsigned(difference < 0 ? -difference : difference) * unsigned(weight);
    const int quotient = int((magnitude + (magnitude >> 8) + 1) >> 8);
    return difference < 0 ? -quotient : quotient;
}

inline void BlendByte(const uint8_t* source, uint8_t* dest, const uint8_t* weights, int i)
{
    dest[i] = static_cast<uint8_t>(dest[i] + ScaledDifference(source[i] - dest[i], weights[i]));
}

// One weight per byte of the row: the pixel's alpha weight for its colour bytes, 0 for
// the fourth byte of 32-bit pixels (which so keeps its value).
template <int Bytes>
void SpreadWeights(const uint8_t* alpha, int width, const uint8_t (&alphaWeights)[256], uint8_t* weights)
{
    for (int x = 0; x < width; ++x, weights += Bytes) {
        const uint8_t weight = alphaWeights[alpha[x]];
        weights[0] = weights[1] = weights[2] = weight;
        if constexpr (Bytes == 4)
            weights[3] = 0;
    }
}

// Rows of distinct bitmaps: the bytes of a row are independent of each other.
LD_KERNEL_BODY void BlendRowBytes(const uint8_t* __restrict source, uint8_t* __restrict dest,
                                  const uint8_t* __restrict weights, int count)
{
    ForEachInBlocks<16>(count, [=](int i) { BlendByte(source, dest, weights, i); });
}
constexpr auto BlendRowBytesKernel = CompiledTwice<&BlendRowBytes>();

// A bitmap blended into itself: byte by byte in order, each reading what the ones
// before it wrote.
void BlendRowBytesInOrder(const uint8_t* source, uint8_t* dest, const uint8_t* weights, int count)
{
    for (int i = 0; i < count; ++i)
        BlendByte(source, dest, weights, i);
}

} // namespace

const uint8_t* BlendTable() { return Table.data(); }

TGRBlender::~TGRBlender() = default;

bool TGRBlender::CanBlend() const
{
    if (!Source || !Dest)
        return false;
    const TPixelFormat format = Source->PixelFormat();
    return format == Dest->PixelFormat() && (format == TPixelFormat::pf24bit || format == TPixelFormat::pf32bit);
}

bool TGRBlendAlphaMap::CanBlend() const
{
    return TGRBlender::CanBlend() && AlphaMap && AlphaMap->PixelFormat() == TPixelFormat::pf8bit;
}

void TGRBlendAlphaMap::FillAlphaWeights(uint8_t (&weights)[256]) const
{
    for (int a = 0; a < 256; ++a)
        weights[a] = static_cast<uint8_t>(a);
}

void TGRBlendAlphaMap::Execute()
{
    if (!CanBlend())
        return;
    TRect inside;
    if (!IntersectRectStrict(inside, AlphaRect, BoundsOf(*AlphaMap)) || inside != AlphaRect)
        return;
    TBlitClip alphaClip;
    alphaClip.BoundsA = BoundsOf(*AlphaMap);
    alphaClip.RectA = AlphaRect;
    alphaClip.BoundsB = BoundsOf(*Dest);
    alphaClip.RectB = DestRect;
    TBlitClip sourceClip;
    sourceClip.BoundsA = BoundsOf(*Source);
    sourceClip.RectA = SourceRect;
    sourceClip.BoundsB = alphaClip.BoundsB;
    sourceClip.RectB = DestRect;
    if (!ClipBlitRects(alphaClip) || !ClipBlitRects(sourceClip) || alphaClip.Scaled || sourceClip.Scaled)
        return;

    uint8_t alphaWeights[256];
    FillAlphaWeights(alphaWeights);
    const int bytes = Source->PixelFormat() == TPixelFormat::pf32bit ? 4 : 3;
    const int width = sourceClip.ClippedB.Right - sourceClip.ClippedB.Left;
    const int height = sourceClip.ClippedB.Bottom - sourceClip.ClippedB.Top;
    const TConstPixelRows alpha = ReadableRows(*AlphaMap);
    const TConstPixelRows source = ReadableRows(*Source);
    const TPixelRows dest = WritableRows(*Dest);
    // The alpha map stays aligned with Dest when the source rectangle was clipped more
    // than the alpha rectangle (the alpha rectangle never is: it lies inside its map).
    const int alphaLeft = alphaClip.ClippedA.Left + sourceClip.ClippedB.Left - alphaClip.ClippedB.Left;
    const int alphaTop = alphaClip.ClippedA.Top + sourceClip.ClippedB.Top - alphaClip.ClippedB.Top;
    const int rowBytes = width * bytes;
    const auto blendRows = [&](int first, int last, auto blendBytes) {
        std::vector<uint8_t> weights(static_cast<size_t>(rowBytes));
        for (int y = first; y < last; ++y) {
            const uint8_t* a = alpha.Row(alphaTop + y) + alphaLeft;
            const uint8_t* s = source.Row(sourceClip.ClippedA.Top + y) + sourceClip.ClippedA.Left * bytes;
            uint8_t* d = dest.Row(sourceClip.ClippedB.Top + y) + sourceClip.ClippedB.Left * bytes;
            if (bytes == 4)
                SpreadWeights<4>(a, width, alphaWeights, weights.data());
            else
                SpreadWeights<3>(a, width, alphaWeights, weights.data());
            blendBytes(s, d, weights.data(), rowBytes);
        }
    };
    TEffectPhase phase(Progress, EffectRowSteps(height));
    if (Source == Dest) {
        // A bitmap blended into itself keeps the order of one pass from the top.
        for (int first = 0; first < height; first += EffectRowsPerStep) {
            phase.Step();
            blendRows(first, std::min(height, first + EffectRowsPerStep), BlendRowBytesInOrder);
        }
    } else {
        RunEffectRows(height, rowBytes, Progress, [&](int first, int last) { blendRows(first, last, BlendRowBytesKernel); });
    }
}

void TGRBlendAlphaMapRatio::FillAlphaWeights(uint8_t (&weights)[256]) const
{
    const int32_t ratio = std::clamp(Ratio, 0, 100);
    for (int a = 0; a < 256; ++a)
        weights[a] = static_cast<uint8_t>(std::min(255, vcl::MulDiv(a, ratio, 100)));
}

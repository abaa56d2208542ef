#include "imaging/UGRBlender.h"

#include "imaging/CpuDispatch.h"
#include "imaging/EffectRows.h"
#include "imaging/PixelRows.h"
#include "imaging/UImageUtil.h"
#include "platform/text/MathUtil.h"

#include <immintrin.h>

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
void SpreadWeights(const uint8_t* alpha, int width, const uint8_t* alphaWeights, uint8_t* weights)
{
    for (int x = 0; x < width; ++x, weights += Bytes) {
        const uint8_t weight = alphaWeights[alpha[x]];
        weights[0] = weights[1] = weights[2] = weight;
        if constexpr (Bytes == 4)
            weights[3] = 0;
    }
}

// Rows of distinct bitmaps: the bytes of a row are independent of each other.
void BlendRowBytes(const uint8_t* __restrict source, uint8_t* __restrict dest, const uint8_t* __restrict weights,
                   int count)
{
    ForEachInBlocks<16>(count, [=](int i) { BlendByte(source, dest, weights, i); });
}

// A bitmap blended into itself: byte by byte in order, each reading what the ones
// before it wrote.
void BlendRowBytesInOrder(const uint8_t* source, uint8_t* dest, const uint8_t* weights, int count)
{
    for (int i = 0; i < count; ++i)
        BlendByte(source, dest, weights, i);
}

// The rows of one blend: row Y of each bitmap from its clipped top left corner.
struct TBlendRows {
    TConstPixelRows Alpha, Source;
    TPixelRows Dest;
    int Width = 0;
    int Bytes = 0; // of a source and destination pixel
    const uint8_t* AlphaWeights = nullptr;
};

// Rows [First, Last): the weights of a row spread to its bytes, then the bytes blended.
void BlendSpreadRows(const TBlendRows& rows, int first, int last,
                     void (*blendBytes)(const uint8_t*, uint8_t*, const uint8_t*, int))
{
    std::vector<uint8_t> weights(static_cast<size_t>(rows.Width * rows.Bytes));
    for (int y = first; y < last; ++y) {
        if (rows.Bytes == 4)
            SpreadWeights<4>(rows.Alpha.Row(y), rows.Width, rows.AlphaWeights, weights.data());
        else
            SpreadWeights<3>(rows.Alpha.Row(y), rows.Width, rows.AlphaWeights, weights.data());
        blendBytes(rows.Source.Row(y), rows.Dest.Row(y), weights.data(), rows.Width * rows.Bytes);
    }
}

void BlendRowsBaseline(const TBlendRows& rows, int first, int last)
{
    BlendSpreadRows(rows, first, last, BlendRowBytes);
}

// The AVX2 variant blends in one pass: the weights of 16 pixels are spread to their
// bytes in registers, and each byte is blended in a 16-bit lane.
constexpr int PixelsPerStep = 16;

// For the K-th 16 bytes of 16 pixels of Bytes bytes, the weight each byte takes (its
// pixel's index), or none (the top bit) for the fourth byte of 32-bit pixels.
template <int Bytes>
constexpr std::array<std::array<int8_t, 16>, Bytes> WeightSpreads()
{
    std::array<std::array<int8_t, 16>, Bytes> spreads{};
    for (int k = 0; k < Bytes; ++k)
        for (int i = 0; i < 16; ++i) {
            const int byte = 16 * k + i;
            spreads[size_t(k)][size_t(i)] = byte % Bytes == 3 ? int8_t(-128) : int8_t(byte / Bytes);
        }
    return spreads;
}

// Dest + (Source - Dest) x Weight div 255 toward zero in every 16-bit lane, as ScaledDifference.
LD_AVX2 inline __m256i BlendWords(__m256i source, __m256i dest, __m256i weights)
{
    const __m256i difference = _mm256_sub_epi16(source, dest);
    const __m256i product = _mm256_mullo_epi16(_mm256_abs_epi16(difference), weights);
    const __m256i rounded = _mm256_add_epi16(_mm256_add_epi16(product, _mm256_srli_epi16(product, 8)),
                                             _mm256_set1_epi16(1));
    return _mm256_add_epi16(dest, _mm256_sign_epi16(_mm256_srli_epi16(rounded, 8), difference));
}

// 16 bytes of Dest blended with those of Source, each by its weight.
LD_AVX2 inline void Blend16Bytes(const uint8_t* source, uint8_t* dest, __m128i weights)
{
    const __m256i words = BlendWords(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source))),
                                     _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dest))),
                                     _mm256_cvtepu8_epi16(weights));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest),
                     _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
}

template <int Bytes>
LD_AVX2 void BlendRowAvx2(const uint8_t* alpha, const uint8_t* source, uint8_t* dest, int width,
                          const uint8_t* alphaWeights)
{
    static constexpr auto spreads = WeightSpreads<Bytes>();
    int x = 0;
    for (; x + PixelsPerStep <= width; x += PixelsPerStep) {
        alignas(16) uint8_t pixelWeights[PixelsPerStep];
        for (int i = 0; i < PixelsPerStep; ++i)
            pixelWeights[i] = alphaWeights[alpha[x + i]];
        const __m128i weights = _mm_load_si128(reinterpret_cast<const __m128i*>(pixelWeights));
        for (int k = 0; k < Bytes; ++k) {
            const __m128i spread = _mm_loadu_si128(reinterpret_cast<const __m128i*>(spreads[size_t(k)].data()));
            const int offset = x * Bytes + 16 * k;
            Blend16Bytes(source + offset, dest + offset, _mm_shuffle_epi8(weights, spread));
        }
    }
    for (; x < width; ++x) {
        const int weight = alphaWeights[alpha[x]];
        for (int c = 0; c < 3; ++c) {
            const int i = x * Bytes + c;
            dest[i] = static_cast<uint8_t>(dest[i] + ScaledDifference(source[i] - dest[i], weight));
        }
    }
}

LD_AVX2 void BlendRowsAvx2(const TBlendRows& rows, int first, int last)
{
    for (int y = first; y < last; ++y) {
        if (rows.Bytes == 4)
            BlendRowAvx2<4>(rows.Alpha.Row(y), rows.Source.Row(y), rows.Dest.Row(y), rows.Width, rows.AlphaWeights);
        else
            BlendRowAvx2<3>(rows.Alpha.Row(y), rows.Source.Row(y), rows.Dest.Row(y), rows.Width, rows.AlphaWeights);
    }
}

constexpr TCpuKernel<void(const TBlendRows&, int, int)> BlendRows{&BlendRowsBaseline, &BlendRowsAvx2};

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
    const int height = sourceClip.ClippedB.Bottom - sourceClip.ClippedB.Top;
    // The alpha map stays aligned with Dest when the source rectangle was clipped more
    // than the alpha rectangle (the alpha rectangle never is: it lies inside its map).
    const int alphaLeft = alphaClip.ClippedA.Left + sourceClip.ClippedB.Left - alphaClip.ClippedB.Left;
    const int alphaTop = alphaClip.ClippedA.Top + sourceClip.ClippedB.Top - alphaClip.ClippedB.Top;
    const TConstPixelRows alpha = ReadableRows(*AlphaMap);
    const TConstPixelRows source = ReadableRows(*Source);
    const TPixelRows dest = WritableRows(*Dest);
    TBlendRows rows;
    rows.Alpha = TConstPixelRows{alpha.Row(alphaTop) + alphaLeft, alpha.Stride};
    rows.Source =
        TConstPixelRows{source.Row(sourceClip.ClippedA.Top) + sourceClip.ClippedA.Left * bytes, source.Stride};
    rows.Dest = TPixelRows{dest.Row(sourceClip.ClippedB.Top) + sourceClip.ClippedB.Left * bytes, dest.Stride};
    rows.Width = sourceClip.ClippedB.Right - sourceClip.ClippedB.Left;
    rows.Bytes = bytes;
    rows.AlphaWeights = alphaWeights;
    TEffectPhase phase(Progress, EffectRowSteps(height));
    if (Source == Dest) {
        // A bitmap blended into itself keeps the order of one pass from the top.
        for (int first = 0; first < height; first += EffectRowsPerStep) {
            phase.Step();
            BlendSpreadRows(rows, first, std::min(height, first + EffectRowsPerStep), BlendRowBytesInOrder);
        }
    } else {
        RunEffectRows(height, int64_t(rows.Width) * bytes, Progress,
                      [&](int first, int last) { BlendRows(rows, first, last); });
    }
}

void TGRBlendAlphaMapRatio::FillAlphaWeights(uint8_t (&weights)[256]) const
{
    const int32_t ratio = std::clamp(Ratio, 0, 100);
    for (int a = 0; a < 256; ++a)
        weights[a] = static_cast<uint8_t>(std::min(255, vcl::MulDiv(a, ratio, 100)));
}

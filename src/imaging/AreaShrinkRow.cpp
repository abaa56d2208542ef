// The AVX2 variant sums a span's inner pixels several at a time, in vector steps:
// - three or four channels, up to eight pixels a step: a byte shuffle gathers each
//   channel's bytes of four pixels into four adjacent bytes of a 128-bit lane, leaving
//   out the pixels past the span; multiplying by ones adds them pairwise into 16-bit and
//   then into 32-bit lanes, one per channel;
//   where no span has more than four inner pixels, two spans a step instead, one in
//   each lane;
// - three channels of spans longer than eight pixels, up to ten a step: the 30 bytes
//   masked to the span's length, then to each channel's bytes, are summed with SAD
//   against zero;
// - one channel, up to 32 pixels a step: SAD over the bytes masked to the span's length.
// The sums are added modulo 2^32, as the uint32 sums of the common code are. Spans whose
// loads would pass the row's end are done by the common code.

#include "imaging/AreaShrinkRow.h"

#include "imaging/CpuDispatch.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

LD_KERNEL_BODY uint32_t ScaledSum(uint32_t sum, uint32_t scale) { return (sum * scale) >> 24; }

template <int Bpp>
LD_KERNEL_BODY void ShrinkSpan(const uint8_t* row, int width, const TAreaSpan& span, uint32_t scale, int32_t* out)
{
    const uint8_t* p = row + span.First * Bpp;
    const uint8_t* q = p + Bpp;
    uint32_t inner[Bpp] = {};
    for (int k = 0; k < span.Inner; ++k, q += Bpp)
        for (int c = 0; c < Bpp; ++c)
            inner[c] += q[c];
    // A span that ends with the row has nothing of the pixel past it.
    const bool hasLast = span.First + span.Inner + 1 < width;
    for (int c = 0; c < Bpp; ++c) {
        const uint32_t last = hasLast ? static_cast<uint32_t>(q[c] * span.LastWeight) : 0;
        const uint32_t sum = static_cast<uint32_t>(p[c] * span.FirstWeight) + inner[c] * 256 + last;
        out[c] = static_cast<int32_t>(ScaledSum(sum, scale));
    }
}

template <int Bpp>
void ShrinkCommon(const TAreaShrink& shrink, const uint8_t* row, int32_t* out)
{
    for (const TAreaSpan& span : shrink.Spans) {
        ShrinkSpan<Bpp>(row, shrink.Width, span, shrink.Scale, out);
        out += Bpp;
    }
}

// For N = 0 .. 8 pixels of a step: the shuffle that puts channel C of the lane's pixel J
// (pixel 4 x Lane + J of the step) at byte 4 x C + J of the lane, zeroing the bytes of
// pixels N and beyond (and of the fourth channel of three-channel pixels).
template <int Bpp>
constexpr std::array<std::array<int8_t, 32>, 9> GatherShuffles()
{
    std::array<std::array<int8_t, 32>, 9> shuffles{};
    for (int n = 0; n <= 8; ++n)
        for (int lane = 0; lane < 2; ++lane)
            for (int c = 0; c < 4; ++c)
                for (int j = 0; j < 4; ++j) {
                    const bool used = c < Bpp && 4 * lane + j < n;
                    shuffles[n][16 * lane + 4 * c + j] = used ? static_cast<int8_t>(Bpp * j + c) : int8_t(-128);
                }
    return shuffles;
}

alignas(32) constexpr std::array<std::array<int8_t, 32>, 9> GatherShuffles3 = GatherShuffles<3>();
alignas(32) constexpr std::array<std::array<int8_t, 32>, 9> GatherShuffles4 = GatherShuffles<4>();

// 32 bytes of ones then 32 of zeros: the 32 bytes from 32 - N keep the first N bytes.
constexpr std::array<uint8_t, 64> LengthMasks()
{
    std::array<uint8_t, 64> masks{};
    for (int i = 0; i < 32; ++i)
        masks[i] = 0xFF;
    return masks;
}
alignas(32) constexpr std::array<uint8_t, 64> LengthMaskBytes = LengthMasks();

// Channel C's bytes among the first ten three-channel pixels.
constexpr std::array<std::array<uint8_t, 32>, 3> ChannelMasks()
{
    std::array<std::array<uint8_t, 32>, 3> masks{};
    for (int i = 0; i < 30; ++i)
        masks[static_cast<size_t>(i % 3)][static_cast<size_t>(i)] = 0xFF;
    return masks;
}
alignas(32) constexpr std::array<std::array<uint8_t, 32>, 3> ChannelMaskBytes = ChannelMasks();

LD_AVX2 inline __m256i LoadBytes(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }

// The 32 bytes from 32 - N: ones in the first N bytes.
LD_AVX2 inline __m256i LengthMask(int n) { return LoadBytes(LengthMaskBytes.data() + 32 - n); }

// Inner sums by shuffles, eight pixels a step.
template <int Bpp>
struct TGatheredSums {
    static constexpr int Pixels = 8;
    // Bytes a step reads: two 16-byte loads twelve bytes apart for three channels.
    static constexpr int Reach = Bpp == 3 ? 28 : 32;

    // The channel sums of N (0 .. 8) pixels from At, in 32-bit lanes 0 .. 3 of each half.
    LD_AVX2 static __m256i Step(const uint8_t* at, int n)
    {
        __m256i bytes;
        if constexpr (Bpp == 3)
            bytes =
                _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at + 12), reinterpret_cast<const __m128i*>(at));
        else
            bytes = LoadBytes(at);
        const auto& shuffles = Bpp == 3 ? GatherShuffles3 : GatherShuffles4;
        const __m256i gathered = _mm256_shuffle_epi8(bytes, LoadBytes(shuffles[static_cast<size_t>(n)].data()));
        const __m256i pairs = _mm256_maddubs_epi16(gathered, _mm256_set1_epi8(1));
        return _mm256_madd_epi16(pairs, _mm256_set1_epi16(1));
    }

    // The channel sums of the Inner pixels from At, in 32-bit lanes 0 .. 3.
    LD_AVX2 static __m128i Sums(const uint8_t* at, int inner)
    {
        __m256i sums = Step(at, std::min(inner, 8));
        for (int left = inner - 8; left > 0; left -= 8) {
            at += 8 * Bpp;
            sums = _mm256_add_epi32(sums, Step(at, std::min(left, 8)));
        }
        return _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    }
};

// Inner sums of three-channel pixels by SAD, ten pixels a step.
struct TMaskedSums3 {
    static constexpr int Pixels = 10;
    static constexpr int Reach = 32;

    LD_AVX2 static __m128i Sums(const uint8_t* at, int inner)
    {
        const __m256i zero = _mm256_setzero_si256();
        __m256i sums01 = zero, sums2 = zero; // channels 0 and 1 in the 32-bit halves of 64-bit lanes; channel 2
        int left = inner;
        do {
            const __m256i bytes = _mm256_and_si256(LoadBytes(at), LengthMask(3 * std::min(left, 10)));
            const auto channel = [&](int c) LD_AVX2 {
                return _mm256_sad_epu8(_mm256_and_si256(bytes, LoadBytes(ChannelMaskBytes[size_t(c)].data())), zero);
            };
            sums01 = _mm256_add_epi32(sums01, _mm256_or_si256(channel(0), _mm256_slli_epi64(channel(1), 32)));
            sums2 = _mm256_add_epi32(sums2, channel(2));
            at += 30;
            left -= 10;
        } while (left > 0);
        const __m256i sums =
            _mm256_add_epi32(_mm256_unpacklo_epi64(sums01, sums2), _mm256_unpackhi_epi64(sums01, sums2));
        return _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    }
};

// The bytes of Span's first and last pixels interleaved (P0 Q0 P1 Q1 ..), four bytes read
// at each, and in Weights FirstWeight and LastWeight as the 16-bit halves of each 32-bit
// lane: widened to 16 bits and multiplied pairwise by Weights, they give FirstWeight x P
// + LastWeight x Q of each channel.
template <int Bpp>
LD_AVX2 inline __m128i EndPixels(const uint8_t* row, const TAreaSpan& span, __m128i* weights)
{
    uint32_t first, last;
    std::memcpy(&first, row + span.First * Bpp, 4);
    std::memcpy(&last, row + (span.First + span.Inner + 1) * Bpp, 4);
    *weights = _mm_set1_epi32(span.FirstWeight | span.LastWeight << 16);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(first)), _mm_cvtsi32_si128(static_cast<int>(last)));
}

// Whether Span's loads (Reach bytes from its first inner pixel, Steps steps of Pixels
// pixels apart, and four bytes at each end pixel) stay inside the row's RowBytes.
template <int Bpp>
LD_KERNEL_BODY bool InsideRow(const TAreaSpan& span, int steps, int pixels, int reach, int rowBytes)
{
    const int innerStart = (span.First + 1) * Bpp;
    const int last = (span.First + span.Inner + 1) * Bpp;
    return innerStart + (steps - 1) * pixels * Bpp + reach <= rowBytes && last + 4 <= rowBytes;
}

// Spans [Begin, End) of pixels of three or four channels, the inner pixels summed by Sums.
template <int Bpp, typename Sums>
LD_AVX2 void ShrinkAvx2(const TAreaShrink& shrink, const uint8_t* row, int begin, int end, int32_t* out)
{
    const __m128i scales = _mm_set1_epi32(static_cast<int32_t>(shrink.Scale));
    const int rowBytes = shrink.Width * Bpp;
    for (int i = begin; i < end; ++i, out += Bpp) {
        const TAreaSpan& span = shrink.Spans[static_cast<size_t>(i)];
        const int steps = span.Inner > 0 ? (span.Inner - 1) / Sums::Pixels + 1 : 1;
        if (!InsideRow<Bpp>(span, steps, Sums::Pixels, Sums::Reach, rowBytes)) {
            ShrinkSpan<Bpp>(row, shrink.Width, span, shrink.Scale, out);
            continue;
        }
        const __m128i inner = Sums::Sums(row + (span.First + 1) * Bpp, span.Inner);
        __m128i weights;
        const __m128i ends = _mm_cvtepu8_epi16(EndPixels<Bpp>(row, span, &weights));
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(ends, weights), _mm_slli_epi32(inner, 8));
        const __m128i values = _mm_srli_epi32(_mm_mullo_epi32(sum, scales), 24);
        if constexpr (Bpp == 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), values);
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), values);
            out[2] = _mm_extract_epi32(values, 2);
        }
    }
}

template <int Bpp, typename Sums>
LD_AVX2 void ShrinkAvx2(const TAreaShrink& shrink, const uint8_t* row, int32_t* out)
{
    ShrinkAvx2<Bpp, Sums>(shrink, row, 0, static_cast<int>(shrink.Spans.size()), out);
}

// Spans of up to four inner pixels, two a step, one in each 128-bit lane: the inner
// pixels gathered from one 16-byte load each. The spans from the first pair that would
// read past the row's end are done one by one.
template <int Bpp>
LD_AVX2 void ShrinkAvx2Pairs(const TAreaShrink& shrink, const uint8_t* row, int32_t* out)
{
    const auto& shuffles = Bpp == 3 ? GatherShuffles3 : GatherShuffles4;
    const __m256i scales = _mm256_set1_epi32(static_cast<int32_t>(shrink.Scale));
    const int rowBytes = shrink.Width * Bpp;
    const int count = static_cast<int>(shrink.Spans.size());
    int i = 0;
    // A later span's loads end after an earlier one's.
    for (; i + 1 < count && InsideRow<Bpp>(shrink.Spans[static_cast<size_t>(i + 1)], 1, 4, 16, rowBytes);
         i += 2, out += 2 * Bpp) {
        const TAreaSpan& a = shrink.Spans[static_cast<size_t>(i)];
        const TAreaSpan& b = shrink.Spans[static_cast<size_t>(i + 1)];
        const __m256i bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(row + (b.First + 1) * Bpp),
                                                  reinterpret_cast<const __m128i*>(row + (a.First + 1) * Bpp));
        const __m256i gather =
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(shuffles[static_cast<size_t>(b.Inner)].data()),
                                reinterpret_cast<const __m128i*>(shuffles[static_cast<size_t>(a.Inner)].data()));
        const __m256i pairs = _mm256_maddubs_epi16(_mm256_shuffle_epi8(bytes, gather), _mm256_set1_epi8(1));
        const __m256i inner = _mm256_madd_epi16(pairs, _mm256_set1_epi16(1));
        __m128i weightsA, weightsB;
        const __m128i endsA = EndPixels<Bpp>(row, a, &weightsA), endsB = EndPixels<Bpp>(row, b, &weightsB);
        const __m256i ends = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(endsA, endsB));
        const __m256i weights = _mm256_inserti128_si256(_mm256_castsi128_si256(weightsA), weightsB, 1);
        const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(ends, weights), _mm256_slli_epi32(inner, 8));
        const __m256i values = _mm256_srli_epi32(_mm256_mullo_epi32(sum, scales), 24);
        if constexpr (Bpp == 4) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), values);
        } else {
            const __m256i packed = _mm256_permutevar8x32_epi32(values, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4), _mm256_extracti128_si256(packed, 1));
        }
    }
    ShrinkAvx2<Bpp, TGatheredSums<Bpp>>(shrink, row, i, count, out);
}

// Pixels of three or four channels: the cheapest way for the longest span.
template <int Bpp>
LD_AVX2 void ShrinkAvx2Colour(const TAreaShrink& shrink, const uint8_t* row, int32_t* out)
{
    if (shrink.LongestInner <= 4)
        ShrinkAvx2Pairs<Bpp>(shrink, row, out);
    else if (Bpp == 4 || shrink.LongestInner <= TGatheredSums<Bpp>::Pixels)
        ShrinkAvx2<Bpp, TGatheredSums<Bpp>>(shrink, row, out);
    else
        ShrinkAvx2<3, TMaskedSums3>(shrink, row, out);
}

// Pixels of one channel.
LD_AVX2 void ShrinkAvx2Grey(const TAreaShrink& shrink, const uint8_t* row, int32_t* out)
{
    const int width = shrink.Width;
    for (const TAreaSpan& span : shrink.Spans) {
        const int innerStart = span.First + 1;
        const int last = span.First + span.Inner + 1;
        const int extraSteps = (span.Inner - 1) / 32;
        if (innerStart + extraSteps * 32 + 32 > width || last >= width) {
            ShrinkSpan<1>(row, width, span, shrink.Scale, out++);
            continue;
        }
        const uint8_t* at = row + innerStart;
        __m256i sums = _mm256_setzero_si256();
        int left = span.Inner;
        do {
            const __m256i bytes = _mm256_and_si256(LoadBytes(at), LengthMask(std::min(left, 32)));
            sums = _mm256_add_epi64(sums, _mm256_sad_epu8(bytes, _mm256_setzero_si256()));
            at += 32;
            left -= 32;
        } while (left > 0);
        const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        const auto inner =
            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves))));
        const uint32_t sum = static_cast<uint32_t>(row[span.First] * span.FirstWeight) + inner * 256 +
                             static_cast<uint32_t>(row[last] * span.LastWeight);
        *out++ = static_cast<int32_t>(ScaledSum(sum, shrink.Scale));
    }
}

using TShrinkFn = void(const TAreaShrink&, const uint8_t*, int32_t*);
constexpr TCpuKernel<TShrinkFn> ShrinkKernels[] = {{&ShrinkCommon<1>, &ShrinkAvx2Grey},
                                                   {&ShrinkCommon<3>, &ShrinkAvx2Colour<3>},
                                                   {&ShrinkCommon<4>, &ShrinkAvx2Colour<4>}};

} // namespace

TAreaShrink::TAreaShrink(int width, int count)
    : Width(width), Scale(static_cast<uint32_t>(static_cast<int64_t>(count) * 65536 / width)), LongestInner(0),
      Spans(static_cast<size_t>(count))
{
    const int64_t step = static_cast<int64_t>(width) * 65536 / count;
    int x = 0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t end = (i + 1) * step;
        const int endPixel = static_cast<int>(end >> 16);
        const int endFraction = static_cast<int>((end & 0xFFFF) >> 8);
        Spans[static_cast<size_t>(i)] = TAreaSpan{x, 256 - used, endPixel - x - 1, endFraction};
        LongestInner = std::max(LongestInner, endPixel - x - 1);
        x = endPixel;
        used = endFraction;
    }
}

void ShrinkRowByArea(const TAreaShrink& shrink, const uint8_t* row, int bpp, int32_t* out)
{
    ShrinkKernels[bpp == 1 ? 0 : bpp == 3 ? 1 : 2](shrink, row, out);
}

// The AVX2 variant sums a span's inner pixels eight at a time (32 at a time for one
// channel). For three and four channels a byte shuffle gathers each channel's bytes of
// four pixels into four adjacent bytes of a 128-bit lane, leaving out the pixels past
// the span; multiplying by ones adds them pairwise into 16-bit and then into 32-bit
// lanes, one per channel. One channel is summed with SAD against zero over bytes masked
// to the span's length. The sums are added modulo 2^32, as the uint32 sums of the
// common code are. Spans whose loads would pass the row's end are done by the common
// code.

#include "imaging/AreaShrinkRow.h"

#include "imaging/CpuDispatch.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

LD_KERNEL_BODY uint32_t ScaledSum(uint32_t sum, uint32_t scale) { return (sum * scale) >> 24; }

uint32_t SpanScale(int width, int count) { return static_cast<uint32_t>(static_cast<int64_t>(count) * 65536 / width); }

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
void ShrinkCommon(const uint8_t* row, int width, const TAreaSpan* spans, int count, int32_t* out)
{
    const uint32_t scale = SpanScale(width, count);
    for (int i = 0; i < count; ++i)
        ShrinkSpan<Bpp>(row, width, spans[i], scale, out + i * Bpp);
}

// Pixels summed by one vector step.
template <int Bpp>
constexpr int ChunkPixels = Bpp == 1 ? 32 : 8;

// Bytes a vector step starting at a pixel reads: two 16-byte loads twelve bytes apart
// for three channels.
template <int Bpp>
constexpr int ChunkReach = Bpp == 3 ? 28 : 32;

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

LD_AVX2 inline __m256i LoadBytes(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }

// The channel sums of N (0 .. 8) pixels from At, in 32-bit lanes 0 .. 3 of each half.
template <int Bpp>
LD_AVX2 inline __m256i ChunkSums(const uint8_t* at, int n)
{
    __m256i bytes;
    if constexpr (Bpp == 3)
        bytes = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at + 12), reinterpret_cast<const __m128i*>(at));
    else
        bytes = LoadBytes(at);
    const auto& shuffles = Bpp == 3 ? GatherShuffles3 : GatherShuffles4;
    const __m256i gathered = _mm256_shuffle_epi8(bytes, LoadBytes(shuffles[static_cast<size_t>(n)].data()));
    const __m256i pairs = _mm256_maddubs_epi16(gathered, _mm256_set1_epi8(1));
    return _mm256_madd_epi16(pairs, _mm256_set1_epi16(1));
}

// Pixels of three or four channels.
template <int Bpp>
LD_AVX2 void ShrinkAvx2(const uint8_t* row, int width, const TAreaSpan* spans, int count, int32_t* out)
{
    const uint32_t scale = SpanScale(width, count);
    const __m128i scales = _mm_set1_epi32(static_cast<int32_t>(scale));
    const int rowBytes = width * Bpp;
    for (int i = 0; i < count; ++i, out += Bpp) {
        const TAreaSpan& span = spans[i];
        const int innerStart = (span.First + 1) * Bpp;
        const int last = (span.First + span.Inner + 1) * Bpp;
        const int extraSteps = span.Inner > 0 ? (span.Inner - 1) / 8 : 0;
        if (innerStart + extraSteps * 8 * Bpp + ChunkReach<Bpp> > rowBytes || last + 4 > rowBytes) {
            ShrinkSpan<Bpp>(row, width, span, scale, out);
            continue;
        }
        const uint8_t* at = row + innerStart;
        __m256i sums = ChunkSums<Bpp>(at, std::min(span.Inner, 8));
        for (int left = span.Inner - 8; left > 0; left -= 8) {
            at += 8 * Bpp;
            sums = _mm256_add_epi32(sums, ChunkSums<Bpp>(at, std::min(left, 8)));
        }
        const __m128i inner = _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        // FirstWeight x P + LastWeight x Q from the two pixels' bytes paired as 16-bit lanes.
        uint32_t first, next;
        std::memcpy(&first, row + span.First * Bpp, 4);
        std::memcpy(&next, row + last, 4);
        const __m128i ends = _mm_cvtepu8_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(first)), _mm_cvtsi32_si128(static_cast<int>(next))));
        const __m128i weights = _mm_set1_epi32(span.FirstWeight | span.LastWeight << 16);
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

// Pixels of one channel.
LD_AVX2 void ShrinkAvx2Grey(const uint8_t* row, int width, const TAreaSpan* spans, int count, int32_t* out)
{
    const uint32_t scale = SpanScale(width, count);
    for (int i = 0; i < count; ++i) {
        const TAreaSpan& span = spans[i];
        const int innerStart = span.First + 1;
        const int last = span.First + span.Inner + 1;
        const int extraSteps = span.Inner > 0 ? (span.Inner - 1) / 32 : 0;
        if (innerStart + extraSteps * 32 + 32 > width || last >= width) {
            ShrinkSpan<1>(row, width, span, scale, out + i);
            continue;
        }
        const uint8_t* at = row + innerStart;
        __m256i sums = _mm256_setzero_si256();
        int left = span.Inner;
        do {
            const __m256i mask = LoadBytes(LengthMaskBytes.data() + 32 - std::min(left, 32));
            sums = _mm256_add_epi64(sums, _mm256_sad_epu8(_mm256_and_si256(LoadBytes(at), mask), _mm256_setzero_si256()));
            at += 32;
            left -= 32;
        } while (left > 0);
        const __m128i halves = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        const uint32_t inner = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi64(halves, _mm_unpackhi_epi64(halves, halves))));
        const uint32_t sum = static_cast<uint32_t>(row[span.First] * span.FirstWeight) + inner * 256 +
                             static_cast<uint32_t>(row[last] * span.LastWeight);
        out[i] = static_cast<int32_t>(ScaledSum(sum, scale));
    }
}

using TShrinkFn = void(const uint8_t*, int, const TAreaSpan*, int, int32_t*);
constexpr TCpuKernel<TShrinkFn> ShrinkKernels[] = {
    {&ShrinkCommon<1>, &ShrinkAvx2Grey}, {&ShrinkCommon<3>, &ShrinkAvx2<3>}, {&ShrinkCommon<4>, &ShrinkAvx2<4>}};

} // namespace

std::vector<TAreaSpan> AreaSpans(int width, int count)
{
    const int64_t step = static_cast<int64_t>(width) * 65536 / count;
    std::vector<TAreaSpan> spans(static_cast<size_t>(count));
    int x = 0;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t end = (i + 1) * step;
        const int endPixel = static_cast<int>(end >> 16);
        const int endFraction = static_cast<int>((end & 0xFFFF) >> 8);
        spans[static_cast<size_t>(i)] = TAreaSpan{x, 256 - used, endPixel - x - 1, endFraction};
        x = endPixel;
        used = endFraction;
    }
    return spans;
}

void ShrinkRowByArea(const uint8_t* row, int width, int bpp, const std::vector<TAreaSpan>& spans, int32_t* out)
{
    const TCpuKernel<TShrinkFn>& kernel = ShrinkKernels[bpp == 1 ? 0 : bpp == 3 ? 1 : 2];
    kernel(row, width, spans.data(), static_cast<int>(spans.size()), out);
}

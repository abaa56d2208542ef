// The AVX2 variants work in 16-bit lanes, sixteen channels a vector. The values and their
// differences fit in 16 bits; the product F x D of the fraction (unsigned 16-bit) and a
// difference (signed) is taken as S x D + 65536 x D x [F >= 32768], S being F read as a
// signed 16-bit number. With S x D = H x 65536 + L (H its signed high half, L its low
// half, unsigned), (F x D + 32768) shr 16 = H + (L shr 15) + D x [F >= 32768]; the last
// term moves the base from the upper row to the lower one. The results lie between the
// two rows' values, so packing them to bytes saturates nothing.

#include "imaging/LinearRowBlend.h"

#include "imaging/CpuDispatch.h"
#include "imaging/PixelRows.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace {

LD_KERNEL_BODY int32_t BlendChannel(int32_t upper, int32_t lower, int32_t fraction)
{
    return std::min(255, upper + ((fraction * (lower - upper) + 32768) >> 16));
}

void BlendCommon(const int32_t* __restrict upper, const int32_t* __restrict lower, int32_t fraction, int count,
                 uint8_t* __restrict out)
{
    ForEachInBlocks<16>(count, [=](int i) LD_INLINE_LANE {
        out[i] = static_cast<uint8_t>(BlendChannel(upper[i], lower[i], fraction));
    });
}

void BlendToOpaque32Common(const int32_t* __restrict upper, const int32_t* __restrict lower, int32_t fraction,
                           int pixels, uint8_t* __restrict out)
{
    ForEachInBlocks<16>(pixels, [=](int k) LD_INLINE_LANE {
        const auto channel = [=](int c) {
            return static_cast<uint32_t>(BlendChannel(upper[3 * k + c], lower[3 * k + c], fraction)) << (8 * c);
        };
        const uint32_t pixel = 0xFF000000u | channel(0) | channel(1) | channel(2);
        std::memcpy(out + 4 * k, &pixel, sizeof pixel);
    });
}

// Sixteen 32-bit values as 16-bit lanes, in order.
LD_AVX2 inline __m256i LoadWords(const int32_t* values)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + 8));
    return _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
}

struct TBlendLanes {
    __m256i SignedFraction;
    bool FromLower;

    LD_AVX2 explicit TBlendLanes(int32_t fraction)
        : SignedFraction(_mm256_set1_epi16(static_cast<int16_t>(static_cast<uint16_t>(fraction)))),
          FromLower(fraction >= 32768)
    {
    }

    // Channels I .. I + 15 as bytes.
    LD_AVX2 __m128i operator()(const int32_t* upper, const int32_t* lower, int i) const
    {
        const __m256i a = LoadWords(upper + i), b = LoadWords(lower + i);
        const __m256i difference = _mm256_sub_epi16(b, a);
        const __m256i high = _mm256_mulhi_epi16(SignedFraction, difference);
        const __m256i carry = _mm256_srli_epi16(_mm256_mullo_epi16(SignedFraction, difference), 15);
        const __m256i value = _mm256_add_epi16(FromLower ? b : a, _mm256_add_epi16(high, carry));
        return _mm_packus_epi16(_mm256_castsi256_si128(value), _mm256_extracti128_si256(value, 1));
    }
};

LD_AVX2 void BlendAvx2(const int32_t* upper, const int32_t* lower, int32_t fraction, int count, uint8_t* out)
{
    const TBlendLanes blend(fraction);
    const int vectorCount = count - count % 16;
    for (int i = 0; i < vectorCount; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), blend(upper, lower, i));
    BlendCommon(upper + vectorCount, lower + vectorCount, fraction, count - vectorCount, out + vectorCount);
}

// Sixteen pixels a step: 48 channels blended into three vectors of bytes, spread four
// pixels at a time into 32-bit pixels with an opaque alpha byte.
LD_AVX2 void BlendToOpaque32Avx2(const int32_t* upper, const int32_t* lower, int32_t fraction, int pixels,
                                 uint8_t* out)
{
    const TBlendLanes blend(fraction);
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
    const int vectorPixels = pixels - pixels % 16;
    for (int k = 0; k < vectorPixels; k += 16) {
        const int i = 3 * k;
        const __m128i bytes0 = blend(upper, lower, i), bytes1 = blend(upper, lower, i + 16),
                      bytes2 = blend(upper, lower, i + 32);
        const __m128i quads[4] = {bytes0, _mm_alignr_epi8(bytes1, bytes0, 12), _mm_alignr_epi8(bytes2, bytes1, 8),
                                  _mm_srli_si128(bytes2, 4)};
        for (int q = 0; q < 4; ++q)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k + 16 * q),
                             _mm_or_si128(_mm_shuffle_epi8(quads[q], spread), opaque));
    }
    BlendToOpaque32Common(upper + 3 * vectorPixels, lower + 3 * vectorPixels, fraction, pixels - vectorPixels,
                          out + 4 * vectorPixels);
}

constexpr TCpuKernel<decltype(BlendCommon)> BlendKernel{&BlendCommon, &BlendAvx2};
constexpr TCpuKernel<decltype(BlendToOpaque32Common)> BlendToOpaque32Kernel{&BlendToOpaque32Common,
                                                                             &BlendToOpaque32Avx2};

} // namespace

void BlendRowsLinear(const int32_t* upper, const int32_t* lower, int32_t fraction, int count, uint8_t* out)
{
    BlendKernel(upper, lower, fraction, count, out);
}

void BlendRowsLinearToOpaque32(const int32_t* upper, const int32_t* lower, int32_t fraction, int pixels, uint8_t* out)
{
    BlendToOpaque32Kernel(upper, lower, fraction, pixels, out);
}

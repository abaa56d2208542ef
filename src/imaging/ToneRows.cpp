// The AVX2 variant takes eight pixels a step: their channels spread into 16-bit halves
// of 32-bit lanes, the luminance by pairwise multiplies, the tones gathered from the
// table as 32-bit words and packed back into the pixels' bytes. The pixels past the
// last whole step take the common code.

#include "imaging/ToneRows.h"

#include "imaging/CpuDispatch.h"

#include <immintrin.h>

#include <array>

namespace {

template <int Bytes>
void ToneRowCommon(const uint8_t* source, uint8_t* dest, int width, const TToneTable& table)
{
    for (int x = 0; x < width; ++x, source += Bytes, dest += Bytes) {
        const int luminance = (29 * source[0] + 150 * source[1] + 77 * source[2]) >> 8;
        const uint32_t tone = table[size_t(luminance)];
        dest[0] = static_cast<uint8_t>(tone);
        dest[1] = static_cast<uint8_t>(tone >> 8);
        dest[2] = static_cast<uint8_t>(tone >> 16);
    }
}

// The byte of a 16-byte lane a shuffle takes, or none (a zero byte).
constexpr int8_t None = -128;

// For the pixels 0 .. 3 of both 128-bit lanes (Bytes apart): their bytes First and
// Second (none where negative) as the 16-bit halves of the pixel's 32-bit lane.
template <int Bytes>
constexpr std::array<int8_t, 32> SpreadBytes(int first, int second)
{
    std::array<int8_t, 32> bytes{};
    for (int half = 0; half < 2; ++half)
        for (int pixel = 0; pixel < 4; ++pixel) {
            int8_t* lane = bytes.data() + 16 * half + 4 * pixel;
            lane[0] = static_cast<int8_t>(pixel * Bytes + first);
            lane[1] = None;
            lane[2] = second < 0 ? None : static_cast<int8_t>(pixel * Bytes + second);
            lane[3] = None;
        }
    return bytes;
}

template <int Bytes>
alignas(32) constexpr std::array<int8_t, 32> BlueGreenBytes = SpreadBytes<Bytes>(0, 1);
template <int Bytes>
alignas(32) constexpr std::array<int8_t, 32> RedBytes = SpreadBytes<Bytes>(2, -1);

LD_AVX2 inline __m256i LoadShuffle(const std::array<int8_t, 32>& bytes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(bytes.data()));
}

// Eight pixels from the 32 bytes at Source, pixels 0 .. 3 in the low 128-bit lane and
// 4 .. 7 in the high one, Bytes apart within a lane.
template <int Bytes>
LD_AVX2 inline __m256i LoadPixels(const uint8_t* source)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
    if constexpr (Bytes == 4)
        return bytes;
    // Pixels 4 .. 7 start at byte 12: dwords 3 .. 5 go to the high lane.
    return _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6));
}

template <int Bytes>
LD_AVX2 void ToneRowAvx2(const uint8_t* source, uint8_t* dest, int width, const TToneTable& table)
{
    const int* words = reinterpret_cast<const int*>(table.data());
    const __m256i blueGreen = LoadShuffle(BlueGreenBytes<Bytes>), red = LoadShuffle(RedBytes<Bytes>);
    const __m256i blueGreenWeights = _mm256_set1_epi32(29 | 150 << 16), redWeights = _mm256_set1_epi32(77);
    // The three bytes of each tone word packed together in each lane, then the lanes' twelve
    // bytes joined.
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, None, None, None, None, 0, 1, 2, 4,
                                          5, 6, 8, 9, 10, 12, 13, 14, None, None, None, None);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);
    const __m256i keepFourth = _mm256_set1_epi32(int32_t(0xFF000000u));
    // A step reads 32 bytes from its first pixel.
    const int steps = Bytes == 4 ? width / 8 : (width >= 11 ? (width - 11) / 8 + 1 : 0);
    for (int s = 0; s < steps; ++s, source += 8 * Bytes, dest += 8 * Bytes) {
        const __m256i pixels = LoadPixels<Bytes>(source);
        const __m256i luminance =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_shuffle_epi8(pixels, blueGreen), blueGreenWeights),
                                               _mm256_madd_epi16(_mm256_shuffle_epi8(pixels, red), redWeights)),
                              8);
        const __m256i tones = _mm256_i32gather_epi32(words, luminance, 4);
        if constexpr (Bytes == 4) {
            const __m256i kept = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest)), keepFourth);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_or_si256(kept, tones));
        } else {
            const __m256i packed = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(tones, pack), join);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), _mm256_castsi256_si128(packed));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dest + 16), _mm256_extracti128_si256(packed, 1));
        }
    }
    ToneRowCommon<Bytes>(source, dest, width - 8 * steps, table);
}

constexpr TCpuKernel<decltype(ToneRowCommon<3>)> ToneRowKernels[] = {{&ToneRowCommon<3>, &ToneRowAvx2<3>},
                                                                      {&ToneRowCommon<4>, &ToneRowAvx2<4>}};

} // namespace

void ToneRow(int bytes, const uint8_t* source, uint8_t* dest, int width, const TToneTable& table)
{
    ToneRowKernels[bytes == 4 ? 1 : 0](source, dest, width, table);
}

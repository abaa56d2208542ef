// The AVX2 variant moves whole tiles in registers (16 x 16 bytes, 8 x 8 32-bit pixels)
// and leaves the 3-byte pixels and the rims beyond the last whole tile to the common copy.

#include "imaging/PixelTranspose.h"

#include "imaging/CpuDispatch.h"

#include <immintrin.h>

#include <cstring>
#include <utility>

namespace {

template <int Bpp>
void TransposeOf(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride, int rows, int columns)
{
    for (int r = 0; r < rows; ++r) {
        const uint8_t* source = in + r * inStride;
        uint8_t* target = out + r * Bpp;
        for (int c = 0; c < columns; ++c, source += Bpp, target += outStride)
            std::memcpy(target, source, Bpp);
    }
}

void TransposeCommon(int bpp, const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride, int rows,
                     int columns)
{
    switch (bpp) {
    case 1:
        TransposeOf<1>(in, inStride, out, outStride, rows, columns);
        break;
    case 3:
        TransposeOf<3>(in, inStride, out, outStride, rows, columns);
        break;
    default:
        TransposeOf<4>(in, inStride, out, outStride, rows, columns);
    }
}

// Four rounds of interleaving rows I and I + 8 of sixteen move byte C of row R to byte R
// of row C; on 256-bit rows, in each half on its own, which transposes two tiles at once.
// The loops of the tile transpositions are unrolled, so that the rows stay in registers.
template <typename Row, typename Interleave>
[[gnu::always_inline]] LD_AVX2 inline void InterleaveRounds(Row (&a)[16], Interleave interleave)
{
    Row b[16];
#pragma GCC unroll 16
    for (int round = 0; round < 4; ++round) {
#pragma GCC unroll 16
        for (int i = 0; i < 8; ++i)
            interleave(a[i], a[i + 8], b[2 * i], b[2 * i + 1]);
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i)
            a[i] = b[i];
    }
}

LD_AVX2 void TransposeBytes16(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride)
{
    __m128i a[16];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i * inStride));
    InterleaveRounds(a, [](__m128i x, __m128i y, __m128i& low, __m128i& high) LD_AVX2 {
        low = _mm_unpacklo_epi8(x, y);
        high = _mm_unpackhi_epi8(x, y);
    });
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * outStride), a[i]);
}

LD_AVX2 inline void Interleave256(__m256i x, __m256i y, __m256i& low, __m256i& high)
{
    low = _mm256_unpacklo_epi8(x, y);
    high = _mm256_unpackhi_epi8(x, y);
}

// Two tiles side by side: 16 rows of 32 bytes to 32 rows of 16.
LD_AVX2 void TransposeBytesWide(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride)
{
    __m256i a[16];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i * inStride));
    InterleaveRounds(a, &Interleave256);
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * outStride), _mm256_castsi256_si128(a[i]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i + 16) * outStride), _mm256_extracti128_si256(a[i], 1));
    }
}

// Two tiles one under the other: 32 rows of 16 bytes to 16 rows of 32.
LD_AVX2 void TransposeBytesTall(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride)
{
    __m256i a[16];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        a[i] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(in + (i + 16) * inStride),
                                   reinterpret_cast<const __m128i*>(in + i * inStride));
    InterleaveRounds(a, &Interleave256);
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * outStride), a[i]);
}

// The whole 16 x 16 byte tiles of Rows x Columns bytes, two at a time where there are two
// side by side or, failing that, one under the other.
LD_AVX2 void TransposeByteTiles(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride, int rows,
                                int columns)
{
    const auto tile = [&](int r, int c) LD_AVX2 { return std::pair(in + r * inStride + c, out + c * outStride + r); };
    int r = 0;
    if (columns < 32)
        for (; r + 32 <= rows; r += 32)
            for (int c = 0; c < columns; c += 16) {
                const auto [source, target] = tile(r, c);
                TransposeBytesTall(source, inStride, target, outStride);
            }
    for (; r < rows; r += 16) {
        int c = 0;
        for (; c + 32 <= columns; c += 32) {
            const auto [source, target] = tile(r, c);
            TransposeBytesWide(source, inStride, target, outStride);
        }
        for (; c < columns; c += 16) {
            const auto [source, target] = tile(r, c);
            TransposeBytes16(source, inStride, target, outStride);
        }
    }
}

LD_AVX2 void TransposeWords8(const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride)
{
    __m256i a[8], b[8];
#pragma GCC unroll 16
    for (int i = 0; i < 8; ++i)
        a[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i * inStride));
#pragma GCC unroll 16
    for (int i = 0; i < 8; i += 2) {
        b[i] = _mm256_unpacklo_epi32(a[i], a[i + 1]);
        b[i + 1] = _mm256_unpackhi_epi32(a[i], a[i + 1]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 8; i += 4) {
        a[i] = _mm256_unpacklo_epi64(b[i], b[i + 2]);
        a[i + 1] = _mm256_unpackhi_epi64(b[i], b[i + 2]);
        a[i + 2] = _mm256_unpacklo_epi64(b[i + 1], b[i + 3]);
        a[i + 3] = _mm256_unpackhi_epi64(b[i + 1], b[i + 3]);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 4; ++i) {
        b[i] = _mm256_permute2x128_si256(a[i], a[i + 4], 0x20);
        b[i + 4] = _mm256_permute2x128_si256(a[i], a[i + 4], 0x31);
    }
#pragma GCC unroll 16
    for (int i = 0; i < 8; ++i)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * outStride), b[i]);
}

LD_AVX2 void TransposeAvx2(int bpp, const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride,
                           int rows, int columns)
{
    const int tile = bpp == 1 ? 16 : bpp == 4 ? 8 : 0;
    if (tile == 0) {
        TransposeCommon(bpp, in, inStride, out, outStride, rows, columns);
        return;
    }
    const int tiledRows = rows - rows % tile, tiledColumns = columns - columns % tile;
    if (bpp == 1)
        TransposeByteTiles(in, inStride, out, outStride, tiledRows, tiledColumns);
    else
        for (int r = 0; r < tiledRows; r += tile)
            for (int c = 0; c < tiledColumns; c += tile)
                TransposeWords8(in + r * inStride + c * bpp, inStride, out + c * outStride + r * bpp, outStride);
    // The rims, where there are any: the common copy would step through every row of an empty one.
    if (tiledColumns < columns)
        TransposeCommon(bpp, in + tiledColumns * bpp, inStride, out + tiledColumns * outStride, outStride, tiledRows,
                        columns - tiledColumns);
    if (tiledRows < rows)
        TransposeCommon(bpp, in + tiledRows * inStride, inStride, out + tiledRows * bpp, outStride, rows - tiledRows,
                        columns);
}

constexpr TCpuKernel<decltype(TransposeCommon)> TransposeKernel{&TransposeCommon, &TransposeAvx2};

} // namespace

void TransposePixels(int bpp, const uint8_t* in, ptrdiff_t inStride, uint8_t* out, ptrdiff_t outStride, int rows,
                     int columns)
{
    TransposeKernel(bpp, in, inStride, out, outStride, rows, columns);
}

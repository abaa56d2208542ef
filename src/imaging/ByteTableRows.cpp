// The vector variants look a table up by byte shuffles: the table as sixteen rows of
// sixteen bytes, each in every 128-bit lane of a register, is indexed by each byte's low
// four bits, and the byte's high four bits choose among the sixteen results, one bit a
// round of blends. AVX2 takes 32 bytes a step and the bytes past the last whole step one by
// one; AVX-512 takes 64 and loads and stores those under a mask. A 32-bit pixel's fourth
// byte keeps its value.

#include "imaging/ByteTableRows.h"

#include "imaging/CpuDispatch.h"

#include <immintrin.h>

namespace {

template <int Bytes>
void MapBytesRowCommon(const uint8_t* source, uint8_t* dest, int width, const TByteTable& table)
{
    for (int x = 0; x < width; ++x, source += Bytes, dest += Bytes) {
        dest[0] = table[source[0]];
        dest[1] = table[source[1]];
        dest[2] = table[source[2]];
    }
}

// The table entries of the 32 bytes of Index. A blend takes the top bit of each byte, to
// which a 16-bit shift brings the byte's own bit 4, 5 or 6.
LD_AVX2 inline __m256i LookUp32(const __m256i (&rows)[16], __m256i index)
{
    const __m256i low = _mm256_and_si256(index, _mm256_set1_epi8(0x0F));
    const __m256i bit4 = _mm256_slli_epi16(index, 3), bit5 = _mm256_slli_epi16(index, 2);
    const __m256i bit6 = _mm256_slli_epi16(index, 1);
    __m256i pairs[8], quads[4];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        pairs[i] = _mm256_blendv_epi8(_mm256_shuffle_epi8(rows[2 * i], low), _mm256_shuffle_epi8(rows[2 * i + 1], low),
                                      bit4);
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        quads[i] = _mm256_blendv_epi8(pairs[2 * i], pairs[2 * i + 1], bit5);
    return _mm256_blendv_epi8(_mm256_blendv_epi8(quads[0], quads[1], bit6),
                              _mm256_blendv_epi8(quads[2], quads[3], bit6), index);
}

template <int Bytes>
LD_AVX2 void MapBytesRowAvx2(const uint8_t* source, uint8_t* dest, int width, const TByteTable& table)
{
    __m256i rows[16];
    for (int i = 0; i < 16; ++i)
        rows[i] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * i)));
    // A step of 32 bytes is 8 whole 32-bit pixels; their fourth bytes are taken from Dest.
    const __m256i fourth = _mm256_set1_epi32(int32_t(0xFF000000u));
    const int steps = width * Bytes / 32;
    for (int s = 0; s < steps; ++s, source += 32, dest += 32) {
        __m256i entries = LookUp32(rows, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source)));
        if constexpr (Bytes == 4)
            entries = _mm256_blendv_epi8(entries, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest)), fourth);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), entries);
    }
    // A step may end within a 24-bit pixel; every byte takes the same table.
    const int rest = width * Bytes - 32 * steps;
    if constexpr (Bytes == 4)
        MapBytesRowCommon<4>(source, dest, rest / 4, table);
    else
        for (int k = 0; k < rest; ++k)
            dest[k] = table[source[k]];
}

// The table entries of the 64 bytes of Index.
LD_AVX512 inline __m512i LookUp64(const __m512i (&rows)[16], __m512i index)
{
    const __m512i low = _mm512_and_si512(index, _mm512_set1_epi8(0x0F));
    const __mmask64 bit4 = _mm512_test_epi8_mask(index, _mm512_set1_epi8(0x10));
    const __mmask64 bit5 = _mm512_test_epi8_mask(index, _mm512_set1_epi8(0x20));
    const __mmask64 bit6 = _mm512_test_epi8_mask(index, _mm512_set1_epi8(0x40));
    const __mmask64 bit7 = _mm512_movepi8_mask(index);
    __m512i pairs[8], quads[4];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        pairs[i] = _mm512_mask_blend_epi8(bit4, _mm512_shuffle_epi8(rows[2 * i], low),
                                          _mm512_shuffle_epi8(rows[2 * i + 1], low));
#pragma GCC unroll 4
    for (int i = 0; i < 4; ++i)
        quads[i] = _mm512_mask_blend_epi8(bit5, pairs[2 * i], pairs[2 * i + 1]);
    return _mm512_mask_blend_epi8(bit7, _mm512_mask_blend_epi8(bit6, quads[0], quads[1]),
                                  _mm512_mask_blend_epi8(bit6, quads[2], quads[3]));
}

template <int Bytes>
LD_AVX512 void MapBytesRowAvx512(const uint8_t* source, uint8_t* dest, int width, const TByteTable& table)
{
    __m512i rows[16];
    for (int i = 0; i < 16; ++i)
        rows[i] = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data() + 16 * i)));
    // Bytes 0 .. 2 of every pixel; a step of 64 bytes is 16 whole 32-bit pixels.
    const __mmask64 channels = Bytes == 4 ? 0x7777777777777777ull : ~0ull;
    const int64_t length = int64_t(width) * Bytes;
    int64_t done = 0;
    for (; done + 64 <= length; done += 64) {
        const __m512i entries = LookUp64(rows, _mm512_loadu_si512(source + done));
        if constexpr (Bytes == 4)
            _mm512_mask_storeu_epi8(dest + done, channels, entries);
        else
            _mm512_storeu_si512(dest + done, entries);
    }
    if (done < length) {
        const __mmask64 rest = (1ull << (length - done)) - 1;
        const __m512i index = _mm512_maskz_loadu_epi8(rest, source + done);
        _mm512_mask_storeu_epi8(dest + done, rest & channels, LookUp64(rows, index));
    }
}

constexpr TCpuKernel<decltype(MapBytesRowCommon<3>)> MapBytesRowKernels[] = {
    {&MapBytesRowCommon<3>, &MapBytesRowAvx2<3>, &MapBytesRowAvx512<3>},
    {&MapBytesRowCommon<4>, &MapBytesRowAvx2<4>, &MapBytesRowAvx512<4>}};

} // namespace

void MapBytesRow(int bytes, const uint8_t* source, uint8_t* dest, int width, const TByteTable& table)
{
    MapBytesRowKernels[bytes == 4 ? 1 : 0](source, dest, width, table);
}

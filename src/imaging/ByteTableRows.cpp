// The AVX-512 variant looks 64 bytes up a step: the table as sixteen rows of sixteen bytes,
// each in every 128-bit lane of a register, is indexed by each byte's low four bits with byte
// shuffles, and the byte's high four bits choose among the sixteen results, one bit a round of
// blends. The bytes past the last whole step are loaded and stored under a mask; a 32-bit
// pixel's fourth byte is never stored.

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
    {&MapBytesRowCommon<3>, &MapBytesRowCommon<3>, &MapBytesRowAvx512<3>},
    {&MapBytesRowCommon<4>, &MapBytesRowCommon<4>, &MapBytesRowAvx512<4>}};

} // namespace

void MapBytesRow(int bytes, const uint8_t* source, uint8_t* dest, int width, const TByteTable& table)
{
    MapBytesRowKernels[bytes == 4 ? 1 : 0](source, dest, width, table);
}

#pragma once
// Direct row access for the pixel kernels: the address of the top row and the distance
// between rows, taken once per call, so that inner loops never go through TBitmap.

#include "platform/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>

// 1, 2, 3 or 4 for the formats whose pixels are whole bytes (pf8bit, pf15bit, pf16bit,
// pf24bit, pf32bit), else 0 (pfDevice included: pixel code leaves it alone).
int WholeBytesPerPixel(vcl::TPixelFormat format);
// 1, 3 or 4 for the formats the kernels work on (pf8bit, pf24bit, pf32bit), else 0.
int KernelBytesPerPixel(vcl::TPixelFormat format);

template <typename Byte>
struct TPixelRowsOf {
    Byte* Top = nullptr;
    ptrdiff_t Stride = 0;

    Byte* Row(int y) const { return Top + static_cast<ptrdiff_t>(y) * Stride; }
};
using TPixelRows = TPixelRowsOf<uint8_t>;
using TConstPixelRows = TPixelRowsOf<const uint8_t>;

// The rows of a bitmap of at least one row; taking them for writing makes the pixels
// the bitmap's own and reports one change.
TPixelRows WritableRows(vcl::TBitmap& bitmap);
TConstPixelRows ReadableRows(const vcl::TBitmap& bitmap);

// Calls Fn(i) for i = 0 .. Count - 1, in blocks of a fixed number of indices and then
// one by one: GCC's cheap vectoriser (its -O2 cost model) turns a block loop of known
// length into vector code, where a loop of unknown length would stay scalar. The calls
// of one block are independent of each other (what one writes, no other reads), which
// the block loop tells the compiler. Always inlined, so that a kernel compiled for AVX2
// has its block loops compiled for AVX2 too.
#if defined(__GNUC__) && !defined(__clang__)
#define LD_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define LD_INDEPENDENT_ITERATIONS
#endif
// For a lambda given to ForEachInBlocks whose body is too large for GCC to inline of
// its own accord: only inlined does the block loop vectorise.
#define LD_INLINE_LANE __attribute__((always_inline))
template <int Block, typename Fn>
[[gnu::always_inline]] inline void ForEachInBlocks(int count, Fn&& fn)
{
    int i = 0;
    for (; i + Block <= count; i += Block)
        LD_INDEPENDENT_ITERATIONS
        for (int j = 0; j < Block; ++j)
            fn(i + j);
    for (; i < count; ++i)
        fn(i);
}

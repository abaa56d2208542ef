#pragma once
// A row of 8-bit channels shrunk by area averaging. Destination pixel I covers the
// source from (I x Step) to ((I + 1) x Step) in 16.16, Step being Width x 65536 div
// Count: the part of its first pixel, the pixels wholly inside, and the part of the
// pixel where it ends. Each channel is the uint32 sum FirstWeight x P + 256 x (inner
// pixels) + LastWeight x Q, taken modulo 2^32, times Count x 65536 div Width, shifted
// right by 24: a value 0..255.

#include <cstdint>
#include <vector>

struct TAreaSpan {
    int First;       // source pixel the span starts in
    int FirstWeight; // its share in 1/256 of a pixel
    int Inner;       // number of wholly covered pixels after it
    int LastWeight;  // share of the pixel after those, in 1/256 (0 where that is the row's end)
};

// The spans of one shrink of a line of Width pixels to Count (< Width), made once for
// all the rows.
struct TAreaShrink {
    TAreaShrink(int width, int count);

    int Width;
    uint32_t Scale;   // Count x 65536 div Width
    int LongestInner; // the most wholly covered pixels of any span
    std::vector<TAreaSpan> Spans;
};

// Row's Width pixels of Bpp (1, 3 or 4) channels into Count x Bpp channel values. Reads
// no byte of Row past its Width pixels.
void ShrinkRowByArea(const TAreaShrink& shrink, const uint8_t* row, int bpp, int32_t* out);

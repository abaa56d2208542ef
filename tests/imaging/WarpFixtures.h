#pragma once
// Small bitmaps for the pixel tests of the imaging units: every pixel's bytes tell
// where it came from.

#include "platform/graphics/Bitmap.h"

#include "support/TestBitmaps.h"

#include <cstdint>

namespace warpfixtures {

// A bitmap whose pixel (X, Y) has byte N = (X + 3 Y + 50 N) mod 230, so no byte is
// 230 or more.
inline void MakeNumbered(vcl::TBitmap& bitmap, vcl::TPixelFormat format, int width, int height)
{
    const int n = vcl::BitsPerPixel(format) / 8;
    TPixelBytes bytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < n; ++b)
                bytes.push_back(static_cast<uint8_t>((x + 3 * y + 50 * b) % 230));
    SetPixelBytes(bitmap, format, width, height, bytes);
}

// A 24-bit bitmap whose pixel (X, Y) is blue X, green Y, red 100.
inline void MakeCoordinates(vcl::TBitmap& bitmap, int width, int height)
{
    PaintPixels(bitmap, width, height, [](int x, int y) { return vcl::RGB(100, uint8_t(y), uint8_t(x)); });
}

} // namespace warpfixtures

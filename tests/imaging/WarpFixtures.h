#pragma once
// Small bitmaps for the pixel tests of the imaging units: every pixel's bytes tell
// where it came from.

#include "platform/graphics/Bitmap.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace warpfixtures {

inline int BytesPerPixel(const vcl::TBitmap& bitmap)
{
    return vcl::BitsPerPixel(bitmap.PixelFormat()) / 8;
}

// A bitmap whose pixel (X, Y) has byte N = (X + 3 Y + 50 N) mod 230, so no byte is
// 230 or more.
inline void MakeNumbered(vcl::TBitmap& bitmap, vcl::TPixelFormat format, int width, int height)
{
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    const int n = BytesPerPixel(bitmap);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x)
            for (int b = 0; b < n; ++b)
                row[x * n + b] = static_cast<uint8_t>((x + 3 * y + 50 * b) % 230);
    }
}

inline std::vector<uint8_t> PixelAt(const vcl::TBitmap& bitmap, int x, int y)
{
    const int n = BytesPerPixel(bitmap);
    const uint8_t* p = bitmap.ScanLine(y) + x * n;
    return std::vector<uint8_t>(p, p + n);
}

// A 24-bit bitmap whose pixel (X, Y) is blue X, green Y, red 100.
inline void MakeCoordinates(vcl::TBitmap& bitmap, int width, int height)
{
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<uint8_t>(x);
            row[x * 3 + 1] = static_cast<uint8_t>(y);
            row[x * 3 + 2] = 100;
        }
    }
}

// Every byte of the pixel rows, without the row padding.
inline std::vector<uint8_t> PixelBytes(const vcl::TBitmap& bitmap)
{
    std::vector<uint8_t> bytes;
    const size_t rowBytes = (size_t(bitmap.Width()) * size_t(vcl::BitsPerPixel(bitmap.PixelFormat())) + 7) / 8;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

} // namespace warpfixtures

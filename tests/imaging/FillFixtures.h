#pragma once
// Small 24-bit pictures for the filter, image data and fill tests, and their pixels.

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/pictures/Picture.h"

#include <functional>

namespace picfix {

// A W x H 24-bit bitmap whose pixel (x, y) is Color(x, y).
template <class B = TSafetyBitmap>
void Paint(B& bitmap, int width, int height, const std::function<vcl::TColor(int x, int y)>& color)
{
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const vcl::TColor c = color(x, y);
            row[3 * x] = vcl::GetBValue(c);
            row[3 * x + 1] = vcl::GetGValue(c);
            row[3 * x + 2] = vcl::GetRValue(c);
        }
    }
}

// Puts a W x H picture of Color(x, y) into Picture as a safety bitmap.
inline void Fill(vcl::TPicture& picture, int width, int height, const std::function<vcl::TColor(int x, int y)>& color)
{
    TSafetyBitmap bitmap;
    Paint(bitmap, width, height, color);
    picture.SetGraphic(&bitmap);
}

inline void Fill(vcl::TPicture& picture, int width, int height, vcl::TColor color)
{
    Fill(picture, width, height, [color](int, int) { return color; });
}

// The colour of a pixel of a 24-bit bitmap.
inline vcl::TColor PixelOf(const vcl::TBitmap& bitmap, int x, int y)
{
    const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
    return vcl::RGB(p[2], p[1], p[0]);
}

inline vcl::TColor PixelOf(const vcl::TPicture& picture, int x, int y)
{
    return PixelOf(dynamic_cast<const vcl::TBitmap&>(*picture.Graphic()), x, y);
}

} // namespace picfix

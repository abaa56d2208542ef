#pragma once
// Small 24-bit pictures for the filter, image data and fill tests, and their pixels.

#include "imaging/USafetyBitmap.h"

#include "platform/pictures/Picture.h"

#include "support/TestBitmaps.h"

#include <functional>

namespace picfix {

// Puts a W x H picture of Color(x, y) into Picture as a safety bitmap.
inline void Fill(vcl::TPicture& picture, int width, int height, const std::function<vcl::TColor(int x, int y)>& color)
{
    TSafetyBitmap bitmap;
    PaintPixels(bitmap, width, height, color);
    picture.SetGraphic(&bitmap);
}

inline void Fill(vcl::TPicture& picture, int width, int height, vcl::TColor color)
{
    Fill(picture, width, height, [color](int, int) { return color; });
}

// The colour of a pixel of the bitmap a picture holds.
inline vcl::TColor PixelOf(const vcl::TPicture& picture, int x, int y)
{
    return ::PixelOf(dynamic_cast<const vcl::TBitmap&>(*picture.Graphic()), x, y);
}

} // namespace picfix

#pragma once
// The pixels of the image a raster painter paints on (a page, a window's back store),
// for code that writes a copy of its result straight into them rather than hand Qt an
// image that it converts and then blends.

#include "platform/core/Types.h"
#include "platform/graphics/DeviceContext.h"

#include <QPoint>

#include <cstddef>
#include <cstdint>

class QImage;
class QPainter;

namespace vcl {

// Rows of 32-bit page pixels (blue, green, red, then 255 for opaque): the first pixel
// and the distance between rows.
struct TPagePixels {
    uint8_t* Top = nullptr;
    ptrdiff_t Stride = 0;
};

// The 32-bit image (RGB32, ARGB32 or premultiplied) that Painter paints on when nothing
// but a whole-pixel Shift lies between its coordinates and the image's, and drawing an
// opaque image would be a plain copy (no clip, opacity or composition set); null otherwise.
QImage* ShiftedImageOf(QPainter& painter, QPoint& shift);

// The page pixels a copy (SRCCOPY) of Rect, logical units, on DC would write: when DC
// draws through a raster painter onto a 32-bit image, Rect maps onto it pixel for pixel
// (a whole-pixel shift, neither scaled nor mirrored) and lies wholly inside the DC's
// clip and the image. Top is null otherwise, and the caller draws as usual.
TPagePixels PagePixelsUnder(HDC dc, const TRect& rect);

} // namespace vcl

#pragma once
// Drawing pictures with an alpha channel onto a canvas: each pixel is blended over
// what the canvas already shows. On bitmap canvases the pixels under the rectangle
// are read back, blended and copied again through the canvas's clip; on painter
// canvases (widgets, printers) Qt blends them itself.

#include "platform/core/Types.h"

#include <QImage>

namespace vcl {

class TCanvas;

// Image (any format with alpha) stretched into Rect, in logical units of the canvas;
// a rectangle given right to left or bottom to top mirrors the picture. The canvas
// must have announced its change (as TCanvas::StretchDraw does before it asks a
// graphic to draw).
void DrawBlended(TCanvas& canvas, const TRect& rect, const QImage& image);

// Whether Image has a pixel that is not fully opaque.
bool HasTransparentPixels(const QImage& image);

} // namespace vcl

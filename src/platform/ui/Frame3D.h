#pragma once
// Three-dimensional frames drawn with lines, as panels and buttons draw their bevels.

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

namespace vcl {

class TCanvas;

// Draws Width nested one-pixel frames inside Rect, each with its top and left sides in
// TopColor and its bottom and right sides in BottomColor, and shrinks Rect by Width on
// every side.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

} // namespace vcl

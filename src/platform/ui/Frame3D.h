#pragma once
// Three-dimensional frames drawn with lines, as panels and buttons draw their bevels, and
// the etched text of disabled controls.

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

#include <QString>

namespace vcl {

class TCanvas;

// Draws Width nested one-pixel frames inside Rect, each with its top and left sides in
// TopColor and its bottom and right sides in BottomColor, and shrinks Rect by Width on
// every side.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
// Draws Text as disabled controls do (DrawText's Format): etched, in the highlight colour one
// pixel off and the shadow colour over it; the canvas's font colour stays.
void DrawDisabledText(TCanvas& canvas, const QString& text, const TRect& rect, uint32_t format);

} // namespace vcl

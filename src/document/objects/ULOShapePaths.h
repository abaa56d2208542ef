#pragma once
// Path work shared by the shape objects (rectangle, circle, lines): the geometric pens
// they stroke with, the bounds of a widened path, the clip to a widened path, and the
// scratch pixel of their hit tests. Paths are given as routines that draw them in
// logical units on a canvas.

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GdiObjects.h"

#include <functional>

class TColorSpec;

namespace vcl {
class TBitmap;
class TCanvas;
class TCustomControl;
} // namespace vcl

// Square end caps, mitred joins: rectangle frames.
inline constexpr uint32_t FramePenStyle = vcl::PS_GEOMETRIC | vcl::PS_ENDCAP_SQUARE | vcl::PS_JOIN_MITER;
// Round end caps, mitred joins: straight lines.
inline constexpr uint32_t LinePenStyle = vcl::PS_GEOMETRIC | vcl::PS_ENDCAP_ROUND | vcl::PS_JOIN_MITER;
// Flat end caps, round joins: the band of a decorated line.
inline constexpr uint32_t BandPenStyle = vcl::PS_GEOMETRIC | vcl::PS_ENDCAP_FLAT | vcl::PS_JOIN_ROUND;

using TPathDrawer = std::function<void(vcl::TCanvas&)>;

// Selects a geometric pen of Style and Width with a solid brush of Color.
void SelectGeometricPen(vcl::TCanvas& canvas, uint32_t style, int width, vcl::TColor color = vcl::clBlack);
// Records the path Draw draws as the canvas's path.
void MakeDrawnPath(vcl::TCanvas& canvas, const TPathDrawer& draw);
// The bounding box of the path widened by the pen SelectPen selects, on a scratch
// bitmap. A pen too thin to widen gives the bounds of the path's own area, or of its
// points where it encloses none (a thin line).
vcl::TRect WidenedPathBounds(const TPathDrawer& selectPen, const TPathDrawer& draw);
// Paints Fill over Area through the path widened by the canvas's pen (the clip is
// restored afterwards). A pen too thin to widen strokes the path in the fill's colour.
void PaintAlongPath(vcl::TCanvas& canvas, const TPathDrawer& draw, TColorSpec& fill, const vcl::TRect& area);
// PrepareHitTestBitmap with the pixel first made white.
void PrepareShapeHitTest(vcl::TCustomControl* site, vcl::TBitmap& bitmap, const vcl::TPoint& p, int width);
// Whether the 1 x 1 scratch bitmap of a hit test was painted black.
bool HitPixelPainted(const vcl::TBitmap& bitmap);

#pragma once
// The DC's selected pen and brush turned into what its target draws with: the brush
// as a fill paint, the pen as one-pixel lines or as a stroke of some width.

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/RenderTarget.h"

#include <QPainterPathStroker>

#include <optional>

namespace vcl {

// The selected brush; none for a null brush.
std::optional<TFillPaint> BrushPaint(HDC dc);
// A brush with the DC's colours and modes (FillRect and kin ignore the pen mode).
std::optional<TFillPaint> FillPaintOf(HDC dc, const HBRUSH& brush, int rop2);

struct TRealizedPen {
    bool Null = true;
    bool Thin = true;         // one-pixel lines
    bool InsideFrame = false;
    double Width = 1;         // device units, for strokes
    TLinePaint Line;          // thin lines
    TFillPaint Fill;          // strokes: the pen's colour as a fill
    Qt::PenCapStyle Cap = Qt::RoundCap;
    Qt::PenJoinStyle Join = Qt::RoundJoin;
    std::vector<double> Dashes; // strokes: in units of the width; empty: solid
};

TRealizedPen RealizePen(HDC dc);
// The outline of stroking Path (device units) with the pen.
QPainterPath StrokeOutline(const TRealizedPen& pen, const QPainterPath& path);

} // namespace vcl

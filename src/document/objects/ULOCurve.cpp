// The curve: a circular arc through both endpoints, its middle Bulge units off the
// chord. It is stroked, bounded and hit-tested along the arc with a platform pen.

#include "document/objects/ULOLine.h"

#include "foundation/UGeometry.h"

#include "imaging/UCurveUtil.h"

#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"

#include <cstdlib>

// The endpoints change places with the sign of the bulge, so the arc is handed over in one turning
// direction whichever side it bows to; a bulge of 0 takes the swapped order.
void TLOCurve::DrawCentreLine(vcl::TCanvas& canvas)
{
    vcl::TPoint start;
    vcl::TPoint end;
    GetStartPoint(start);
    GetEndPoint(end);
    vcl::TPoint middle;
    GetBulgePoint(middle);
    if (FBulge <= 0)
        DrawBulgeArc(canvas, end, middle, start);
    else
        DrawBulgeArc(canvas, start, middle, end);
}

void TLOCurve::SelectStrokePen(vcl::TCanvas& canvas, int width)
{
    vcl::TPen& pen = *canvas.Pen();
    pen.SetStyle(vcl::TPenStyle::psSolid);
    pen.SetColor(vcl::clBlack);
    pen.SetWidth(width);
}

void TLOCurve::UpdateCentre()
{
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    SetRotationCentre(RectCenter(bounds));
}

void TLOCurve::GetBulgePoint(vcl::TPoint& p)
{
    vcl::TPoint start;
    vcl::TPoint end;
    GetStartPoint(start);
    GetEndPoint(end);
    p = BulgePoint(start, end, FBulge);
}

// The bulge must be set before the centre is updated, since the bounds that give the centre follow
// the arc.
void TLOCurve::SetBulgePoint(const vcl::TPoint& p)
{
    vcl::TPoint start;
    vcl::TPoint end;
    GetStartPoint(start);
    GetEndPoint(end);
    SetBulge(CalcBulge(start, p, end));
    UpdateCentre();
}

void TLOCurve::SetEncloseSize(int width, int height)
{
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    vcl::TPoint p0;
    vcl::TPoint p1;
    GetStartPoint(p0);
    GetEndPoint(p1);
    // The untouched copies are needed because p0 and p1 are overwritten below.
    const vcl::TPoint start = p0;
    const vcl::TPoint end = p1;
    // Bounds without extent give no scale: that side keeps its size.
    if (RectWidth(bounds) != 0) {
        // The smaller coordinate stays and the larger moves. With X from 10 to 110 and bounds 120
        // wide, a width of 240 gives dx = 100 * 240 / 120 = 200, so the right endpoint lands at
        // 210.
        const int dx = std::abs(vcl::MulDiv(start.X - end.X, width, RectWidth(bounds)));
        (start.X < end.X ? p1.X : p0.X) = (start.X < end.X ? start.X : end.X) + dx;
    }
    if (RectHeight(bounds) != 0) {
        const int dy = std::abs(vcl::MulDiv(start.Y - end.Y, height, RectHeight(bounds)));
        (start.Y < end.Y ? p1.Y : p0.Y) = (start.Y < end.Y ? start.Y : end.Y) + dy;
    }
    SetStartPoint(p0);
    SetEndPoint(p1);
}


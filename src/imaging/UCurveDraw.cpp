/*
 * Draws curves as runs of straight lines whose points come from the curve utilities. Single curves
 * go through DrawFigure, which moves to the first point, while an arc side continues from the
 * current position so that sides can be joined. The band outlines trace the border of the stroke a
 * wide pen would cover: TZeroPenWidth sets the pen to 0 for the drawing, and the saved width gives
 * the band its breadth.
 */
#include "imaging/UCurveUtil.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Paths.h"

using vcl::TCanvas;
using vcl::TPoint;

namespace {

// Lines to each of the points from the canvas's current position.
void LinesTo(TCanvas& canvas, std::vector<TPoint>::const_iterator first, std::vector<TPoint>::const_iterator last)
{
    for (; first != last; ++first)
        canvas.LineTo(first->X, first->Y);
}

// The figure starting at its first point (MoveTo) and running through the others.
void DrawFigure(TCanvas& canvas, const std::vector<TPoint>& points)
{
    // Without points there is no front() to read, and the canvas position stays where it was.
    if (points.empty())
        return;
    canvas.MoveTo(points.front().X, points.front().Y);
    LinesTo(canvas, points.begin() + 1, points.end());
}

// Sets the canvas's pen width to 0 and restores it when it goes, however the drawing ends.
class TZeroPenWidth {
public:
    explicit TZeroPenWidth(TCanvas& canvas)
        : FCanvas(canvas)
        , FWidth(canvas.Pen()->Width())
    {
        // The initializer list has already saved the old width; Pen()->Width() would give 0 from
        // here on.
        FCanvas.Pen()->SetWidth(0);
    }
    ~TZeroPenWidth() { FCanvas.Pen()->SetWidth(FWidth); }
    // A copy would restore the width a second time, possibly in the middle of another drawing.
    TZeroPenWidth(const TZeroPenWidth&) = delete;
    TZeroPenWidth& operator=(const TZeroPenWidth&) = delete;

    // The pen width the canvas had before.
    int Width() const { return FWidth; }

private:
    TCanvas& FCanvas;
    int FWidth;
};

} // namespace

void DrawArc(TCanvas& canvas, const TArcInfo& info) { DrawFigure(canvas, ArcPolyline(info)); }

void DrawQuadCurve(TCanvas& canvas, const TPoint& p1, const TPoint& p2, const TPoint& p3)
{
    DrawFigure(canvas, QuadCurvePolyline(p1, p2, p3));
}

void DrawBulgeArc(TCanvas& canvas, const TPoint& p1, const TPoint& p2, const TPoint& p3)
{
    DrawFigure(canvas, BulgeArcPolyline(p1, p2, p3));
}

void DrawArcSide(TCanvas& canvas, const TArcInfo& info, double r, TArcSideDirection direction)
{
    // There is no MoveTo, so the first line connects the current position to the side's first
    // point.
    const std::vector<TPoint> points = ArcSidePoints(info, r, direction);
    LinesTo(canvas, points.begin(), points.end());
}

void DrawArcBandOutline(TCanvas& canvas, const TArcInfo& info)
{
    const TZeroPenWidth pen(canvas);
    const int32_t h = BandHalfWidth(pen.Width());
    const TPoint start = ArcBandStart(info, pen.Width());
    canvas.MoveTo(start.X, start.Y);
    // Out along one side and back along the other, so the outline runs around the band. The radii
    // differ by the full pen width whatever h is: radius 100, width 5 and h = 2 give 102 and 97.
    DrawArcSide(canvas, info, double(info.Radius) + h, TArcSideDirection::Forward);
    DrawArcSide(canvas, info, double(info.Radius) + h - pen.Width(), TArcSideDirection::Backward);
}

void DrawQuadBandOutline(TCanvas& canvas, const TPoint& p1, const TPoint& p2, const TPoint& p3)
{
    const TZeroPenWidth pen(canvas);
    DrawFigure(canvas, QuadBandOutline(p1, p2, p3, pen.Width()));
}

void DrawBulgeArcOutline(TCanvas& canvas, const TPoint& p1, const TPoint& p2, const TPoint& p3)
{
    const TArcInfo arc = ArcFrom3Points(p1, p2, p3);
    if (CurveDrawnAsParabola(arc, p1, p2, p3))
        DrawQuadBandOutline(canvas, p1, p2, p3);
    else
        DrawArcBandOutline(canvas, arc);
    // Neither outline function closes its figure, so this joins the last point to the first for
    // both branches.
    vcl::CloseFigure(canvas.Handle());
}

// The geometry and painting of the straight line: the band its round-capped pen
// covers, the hit test, resizing, moving, the ghosts' outline, painting and the
// coverage mask. Everything is in logical units of the face.

#include "document/objects/ULOLine.h"

#include "document/draw/UDrawSite.h"
#include "document/objects/ULOShapePaths.h"

#include "foundation/UGeometry.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"

void TLOLine::DrawCentreLine(vcl::TCanvas& canvas)
{
    canvas.Polyline({FStart, FEnd});
}

void TLOLine::SelectStrokePen(vcl::TCanvas& canvas, int width)
{
    SelectGeometricPen(canvas, LinePenStyle, width);
}

void TLOLine::GetEncloseBounds(vcl::TRect& rect)
{
    rect = WidenedPathBounds([this](vcl::TCanvas& c) { SelectStrokePen(c, FLineWidth); },
                             [this](vcl::TCanvas& c) { DrawCentreLine(c); });
}

bool TLOLine::HitTest(const vcl::TPoint& logPoint)
{
    TSafetyBitmap bitmap;
    PrepareShapeHitTest(Site(), bitmap, logPoint, FLineWidth);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    SelectStrokePen(canvas, canvas.Pen()->Width());
    DrawCentreLine(canvas);
    return HitPixelPainted(bitmap);
}

void TLOLine::MoveBy(int dx, int dy)
{
    SetStartPoint(vcl::TPoint{FStart.X + dx, FStart.Y + dy});
    SetEndPoint(vcl::TPoint{FEnd.X + dx, FEnd.Y + dy});
}

void TLOLine::SetEncloseSize(int width, int height)
{
    vcl::TPoint p0 = FStart;
    vcl::TPoint p1 = FEnd;
    if (FStart.X < FEnd.X)
        p1.X = FStart.X + width - FLineWidth;
    else
        p0.X = FEnd.X + width - FLineWidth;
    if (FStart.Y < FEnd.Y)
        p1.Y = FStart.Y + height - FLineWidth;
    else
        p0.Y = FEnd.Y + height - FLineWidth;
    SetStartPoint(p0);
    SetEndPoint(p1);
}

void TLOLine::DrawOutline(vcl::TCanvas& canvas)
{
    DrawCentreLine(canvas);
}

void TLOLine::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    // The fill runs over the bounds alone, so that it does not change with the clip.
    vcl::TRect area;
    GetEncloseBounds(area);
    SelectStrokePen(canvas, FLineWidth);
    vcl::SetPolyFillMode(canvas.Handle(), vcl::WINDING);
    PaintAlongPath(canvas, [this](vcl::TCanvas& c) { DrawCentreLine(c); }, *FLineColor, area);
}

void TLOLine::DrawMask(vcl::TBitmap& mask)
{
    vcl::TCanvas& canvas = *mask.Canvas();
    vcl::TPen& pen = *canvas.Pen();
    pen.SetStyle(vcl::TPenStyle::psSolid);
    pen.SetColor(vcl::clWhite);
    pen.SetWidth(FLineWidth);
    canvas.Brush()->SetColor(vcl::clWhite);
    DrawCentreLine(canvas);
}

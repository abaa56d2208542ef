// The geometry of the rectangle and the circle: the turned outline, the enclosing
// bounds of the frame, the hit test, resizing and the ghosts' outline. Everything is
// in logical units of the face.

#include "document/objects/ULORect.h"

#include "document/draw/UDrawSite.h"
#include "document/objects/ULOShapePaths.h"

#include "foundation/UGeometry.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Paths.h"
#include "platform/text/MathUtil.h"

#include <algorithm>

void TLORect::BuildOutline(TStroke& outline)
{
    const vcl::TRect& r = LogRect();
    if (FRoundRect)
        outline.SetRoundRect(r, std::min(RectWidth(r), RectHeight(r)) / 3);
    else
        outline.SetRect(r);
}

void TLOCircle::BuildOutline(TStroke& outline)
{
    outline.SetEllipse(LogRect());
}

void TLORect::SetLogRect(const vcl::TRect& r)
{
    inherited::SetLogRect(r);
    FRotator->Center = RectCenter(LogRect());
    ShapeChanged();
    UpdateBounds();
}

void TLORect::GetEncloseBounds(vcl::TRect& rect)
{
    if (!FEncloseBounds) {
        TStroke& outline = GetOutline();
        FEncloseBounds =
            WidenedPathBounds([this](vcl::TCanvas& c) { SelectGeometricPen(c, FramePenStyle, FFrameWidth); },
                              [&outline](vcl::TCanvas& c) { outline.Draw(c); });
    }
    rect = *FEncloseBounds;
}

bool TLORect::HitTest(const vcl::TPoint& logPoint)
{
    TSafetyBitmap bitmap;
    PrepareShapeHitTest(Site(), bitmap, logPoint, FFrameWidth);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    if (FFillInside || FFrameWidth == 0) {
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(vcl::clBlack);
        GetOutline().MakePath(canvas);
        vcl::StrokeAndFillPath(canvas.Handle());
    } else {
        GetOutline().Draw(canvas);
    }
    return HitPixelPainted(bitmap);
}

void TLORect::SetEncloseSize(int width, int height)
{
    if (Angle() == 0) {
        SetWidth(width - FFrameWidth);
        SetHeight(height - FFrameWidth);
        return;
    }
    vcl::TRect e;
    GetEncloseBounds(e);
    // Bounds without extent give no scale: that side keeps its size.
    if (RectWidth(e) != 0)
        SetWidth(vcl::MulDiv(GetWidth(), width, RectWidth(e)));
    if (RectHeight(e) != 0)
        SetHeight(vcl::MulDiv(GetHeight(), height, RectHeight(e)));
}

void TLORect::DrawOutline(vcl::TCanvas& canvas)
{
    GetOutline().Draw(canvas);
}

// The painting of the rectangle and the circle: the inside through the outline as
// clip, the frame band centred on the outline, and the coverage mask of the blend pass.

#include "document/objects/ULORect.h"

#include "document/draw/UDOUtil.h"
#include "document/objects/ULOShapePaths.h"

#include "imaging/UCanvas.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/Region.h"

namespace {

void SelectThinOutlinePen(vcl::TCanvas& canvas, vcl::TPenStyle style)
{
    vcl::TPen& pen = *canvas.Pen();
    pen.SetWidth(0);
    pen.SetColor(vcl::clBlack);
    pen.SetStyle(style);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
}

// The logical rectangle as a four-point stroke, turned, ANDed to or cut from the clip.
void ClipRectangle(vcl::TCanvas& canvas, const vcl::TRect& r, TRotator& rotator, int mode)
{
    TStroke band;
    band.SetRect(r);
    Transform(rotator, band);
    band.MakePath(canvas);
    vcl::SelectClipPath(canvas.Handle(), mode);
}

} // namespace

void TLORect::PaintInside(vcl::TCanvas& canvas, const vcl::TRect& bounds)
{
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    SelectThinOutlinePen(canvas, vcl::TPenStyle::psInsideFrame);
    GetOutline().MakePath(canvas);
    if (vcl::SelectClipPath(canvas.Handle(), vcl::RGN_AND))
        FFillColor->Paint(canvas, bounds);
}

int TLORect::VisibleFrameWidth()
{
    return GetVisiblePenWidth(this, FFrameWidth);
}

void TLORect::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    if (PaintsInside())
        PaintInside(canvas, bounds);
    if (FFrameWidth <= 0)
        return;
    if (FRoundRect)
        PaintRoundFrame(canvas, bounds);
    else
        PaintSquareFrame(canvas, bounds);
}

// The frame is a band of the visible width E along the outline. It reaches FrameWidth
// div 2 outward, as far as the bounds; what E adds beyond FrameWidth lies inside, so a
// frame widened to two pixels stays within the bounds and is not cut.
void TLORect::PaintSquareFrame(vcl::TCanvas& canvas, const vcl::TRect& bounds)
{
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    // The outer rectangle less the inner one.
    SelectThinOutlinePen(canvas, vcl::TPenStyle::psInsideFrame);
    const int e = VisibleFrameWidth();
    const int h = FFrameWidth / 2;
    const vcl::TRect& r = LogRect();
    const vcl::TRect outer{r.Left - h, r.Top - h, r.Right + FFrameWidth - h, r.Bottom + FFrameWidth - h};
    ClipRectangle(canvas, outer, *FRotator, vcl::RGN_AND);
    ClipRectangle(canvas, vcl::TRect{outer.Left + e, outer.Top + e, outer.Right - e, outer.Bottom - e}, *FRotator,
                  vcl::RGN_DIFF);
    FFrameColor->Paint(canvas, bounds);
}

void TLORect::PaintRoundFrame(vcl::TCanvas& canvas, const vcl::TRect& bounds)
{
    const TPathDrawer outline = [this](vcl::TCanvas& c) { GetOutline().Draw(c); };
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    vcl::SetPolyFillMode(canvas.Handle(), vcl::WINDING);
    SelectGeometricPen(canvas, FramePenStyle, FFrameWidth);
    PaintAlongPath(canvas, outline, *FFrameColor, bounds);
    const int e = VisibleFrameWidth();
    if (e <= FFrameWidth)
        return;
    // The inner part of the widened band: E - FrameWidth div 2 inside the outline.
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    SelectThinOutlinePen(canvas, vcl::TPenStyle::psInsideFrame);
    MakeDrawnPath(canvas, outline);
    if (!vcl::SelectClipPath(canvas.Handle(), vcl::RGN_AND))
        return;
    SelectGeometricPen(canvas, FramePenStyle, 2 * e - FFrameWidth);
    PaintAlongPath(canvas, outline, *FFrameColor, bounds);
}

void TLOCircle::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    if (PaintsInside())
        PaintInside(canvas, bounds);
    if (FrameWidth() <= 0)
        return;
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    vcl::TPen& pen = *canvas.Pen();
    pen.SetWidth(FrameWidth());
    pen.SetStyle(vcl::TPenStyle::psSolid);
    pen.SetColor(vcl::clBlack);
    vcl::SetPolyFillMode(canvas.Handle(), vcl::WINDING);
    PaintAlongPath(canvas, [this](vcl::TCanvas& c) { GetOutline().Draw(c); }, *FrameColor(), bounds);
}

void TLORect::DrawMask(vcl::TBitmap& mask)
{
    vcl::TCanvas& canvas = *mask.Canvas();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    SelectGeometricPen(canvas, FramePenStyle, FFrameWidth, vcl::clWhite);
    if (FFrameWidth > 0)
        GetOutline().Draw(canvas);
    if (!PaintsInside())
        return;
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    GetOutline().MakePath(canvas);
    if (vcl::SelectClipPath(canvas.Handle(), vcl::RGN_AND)) {
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(bounds);
    }
}

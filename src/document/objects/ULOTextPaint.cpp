// The painting of the text object: the drop shadow, the outline band, the fill of the
// glyphs with any TColorSpec fill, the envelope distortion, the coverage mask of
// the blend pass and the two path caches, which live for one paint.

#include "document/objects/ULOText.h"

#include "foundation/UGeometry.h"

#include "imaging/UCanvas.h"
#include "imaging/UCurveUtil.h"
#include "imaging/UGRBlender.h"
#include "imaging/UOffscreenBitmap.h"
#include "imaging/UPalettes.h"
#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/Region.h"
#include "platform/text/MathUtil.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

bool AntiAliasDistortionText = true;

namespace {

// Distorted paths are built at this size at least, so the bent outline stays smooth.
constexpr int MinimumDistortionFontSize = 72;
// How far the blended glyphs reach beyond the visible part of the canvas.
constexpr int BlendMargin = 5;

// Any kind that is not solid has no single colour for a pen or font, so it has to be painted
// through a clip.
bool IsPictureOrGradation(const TColorSpec& fill)
{
    return fill.Kind() != TColorSpecKind::cskSolid;
}

// Moves the window origin so that what is drawn lands Offset further on, and back.
class TOriginShift {
public:
    TOriginShift(vcl::TCanvas& canvas, const vcl::TPoint& offset)
        : FDC(canvas.Handle()), FOffset(offset)
    {
        // Lowering the window origin moves the output forward: with an offset of 5 and an origin
        // of 0, the origin becomes -5 and logical 10 lands where 15 was.
        vcl::OffsetWindowOrgEx(FDC, -FOffset.X, -FOffset.Y, nullptr);
    }
    ~TOriginShift() { vcl::OffsetWindowOrgEx(FDC, FOffset.X, FOffset.Y, nullptr); }
    // A copy would undo the shift a second time.
    TOriginShift(const TOriginShift&) = delete;
    TOriginShift& operator=(const TOriginShift&) = delete;

private:
    vcl::HDC FDC;
    vcl::TPoint FOffset;
};

} // namespace

// The caches hold no note of the text, frame or angle they were built from, so they must be
// emptied before any of these can change between paints.
void TLOText::DropPaths()
{
    FTextPath->Clear();
    FRenderPath->Clear();
}

TStroke& TLOText::GetTextPath()
{
    // An empty path stands for "not built", so a text that yields no outline is simply built again
    // on the next call.
    if (FTextPath->GetCount() == 0)
        FEngine->BuildPath(*FTextPath, LogRect(), true);
    return *FTextPath;
}

TStroke& TLOText::GetRenderPath()
{
    if (FRenderPath->GetCount() > 0)
        return *FRenderPath;
    if (!UsesDistortion()) {
        FRenderPath->Assign(&GetTextPath());
        return *FRenderPath;
    }
    // The distorted path is built with a copy of the engine, unturned and at 72 points or more, in
    // a frame enlarged to match. It is then bent onto the real frame and turned last. Working on a
    // copy leaves the object's own font and angle untouched.
    TSimpleText engine;
    engine.Assign(FEngine.get());
    engine.SetAngle(0);
    if (engine.Font()->Size() < MinimumDistortionFontSize)
        engine.Font()->SetSize(MinimumDistortionFontSize);
    // MulDiv by zero returns -1, so the divisor is kept at 1 or more.
    const int h = std::max(1, FEngine->GetLineHeight());
    const int scaledHeight = engine.GetLineHeight();
    const vcl::TRect frame = LogRect();
    // The frame grows with the font, so the text keeps its proportions to it. Line heights of 20
    // and 120 turn a 200 x 50 frame into 1200 x 300.
    const vcl::TRect scaled{0, 0, vcl::MulDiv(RectWidth(frame), scaledHeight, h),
                            vcl::MulDiv(RectHeight(frame), scaledHeight, h)};
    vcl::TRect source;
    engine.CalcTextRect(scaled, false, source);
    // A text without extent cannot be spread over the frame: it shows nothing.
    if (RectWidth(source) <= 0 || RectHeight(source) <= 0)
        return *FRenderPath;
    engine.BuildPath(*FRenderPath, scaled, false);
    // Long straight segments get extra points, so that they can follow the bend.
    FRenderPath->SubdivideLines();
    TCoonsDistortion distortion;
    distortion.Assign(FCoonsDistortion.get());
    distortion.ApplyRatio(FDistortionRatio);
    distortion.SetSourceRect(source);
    distortion.SetDestRect(frame);
    distortion.Prepare();
    // Distortion comes before the turn because its destination is the unturned frame.
    Transform(distortion, *FRenderPath);
    Transform(*FRotator, *FRenderPath);
    return *FRenderPath;
}

void TLOText::Paint()
{
    PaintOn(*GetDrawCanvas());
}

void TLOText::PaintOn(vcl::TCanvas& canvas)
{
    // The paths are dropped on every way out. That also clears those DrawMaskShapes left behind
    // for this pass.
    const auto dropPaths = qScopeGuard([this] { DropPaths(); });
    const vcl::TPoint shadow = ShadowPixels();
    if (shadow != vcl::TPoint{0, 0}) {
        // Clip and origin are both restored at the end of this block, so the text itself is
        // painted unshifted. The shadow gets no outline fill and thus no band.
        const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
        const TOriginShift shifted(canvas, shadow);
        PaintText(canvas, *FShadowColor, nullptr);
    }
    PaintText(canvas, *FTextColor, FOutline ? FOutlineColor.get() : nullptr);
}

bool TLOText::ClipToTextArea(vcl::TCanvas& canvas, bool withOutline)
{
    const vcl::HDC dc = canvas.Handle();
    vcl::BeginPath(dc);
    TArcInfo arc;
    int a = 0;
    if (Bulge() != 0 && TextArc(arc, a)) {
        // The outline lies on both sides of the band: a thickness of 40 with an outline of 3 needs
        // a pen of 46.
        DrawArcBand(canvas, arc, a + (withOutline ? 2 * FOutLineWidth : 0));
    } else {
        // The straight frame's area already contains the outline width, so withOutline matters for
        // the arc only.
        TStroke stroke;
        GetOutlineStroke(stroke);
        stroke.Draw(canvas);
    }
    vcl::EndPath(dc);
    return vcl::SelectClipPath(dc, vcl::RGN_AND);
}

void TLOText::MakeTextPath(vcl::TCanvas& canvas, bool fromRenderPath)
{
    if (fromRenderPath) {
        GetRenderPath().MakePath(canvas);
        return;
    }
    const vcl::HDC dc = canvas.Handle();
    vcl::BeginPath(dc);
    // Inside the path bracket the engine's text output is recorded as outlines instead of being
    // shown. The caller selects the finished path as a clip.
    FEngine->Draw(canvas, LogRect());
    vcl::EndPath(dc);
}

void TLOText::FillThroughRenderPath(vcl::TCanvas& canvas, TColorSpec& fill, const vcl::TRect& bounds)
{
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    GetRenderPath().MakePath(canvas);
    // The fill is laid over the whole bounds and the clip lets it through inside the glyphs only,
    // so a picture or gradation runs across the text as one. The former clip returns when the
    // method ends.
    if (vcl::SelectClipPath(canvas.Handle(), vcl::RGN_AND))
        fill.Paint(canvas, bounds);
}

void TLOText::PaintText(vcl::TCanvas& canvas, TColorSpec& fill, TColorSpec* outlineFill)
{
    const vcl::HDC dc = canvas.Handle();
    // With winding fill, contours that overlap in the same direction stay filled instead of
    // leaving holes.
    vcl::SetPolyFillMode(dc, vcl::WINDING);
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    const bool distorted = UsesDistortion();
    // The blended way has no outline step, so distorted text with an outline goes through the
    // clips below.
    if (AntiAliasDistortionText && distorted && !outlineFill) {
        PaintGlyphsBlended(canvas, fill, bounds);
        return;
    }
    const vcl::TIntf<vcl::IUnknown> areaClip = SaveClipRegion(canvas);
    // Without its area the text would not be confined to the object.
    if (!ClipToTextArea(canvas, outlineFill != nullptr))
        return;
    vcl::TPen& pen = *canvas.Pen();
    vcl::TBrush& brush = *canvas.Brush();
    if (outlineFill) {
        if (IsPictureOrGradation(*outlineFill)) {
            // A stroke lies half inside and half outside the contour, so the pen is twice the
            // outline width. With a width of 3 the pen is 6, and the fill painted afterwards
            // covers the inner 3.
            pen.SetWidth(2 * FOutLineWidth);
            pen.SetStyle(vcl::TPenStyle::psSolid);
            pen.SetColor(vcl::clBlack);
            brush.SetStyle(vcl::TBrushStyle::bsSolid);
            brush.SetColor(vcl::clBlack);
            // This clip ends with the block. If it lasted longer, the glyph fill below would be
            // confined to the outline band.
            const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
            GetRenderPath().MakeCurvedPath(canvas);
            // WidenPath replaces the path with the area the current pen would cover, so the pen
            // must be set up beforehand. That area then serves as the clip for the outline's fill.
            vcl::WidenPath(dc);
            if (vcl::SelectClipPath(dc, vcl::RGN_AND))
                outlineFill->Paint(canvas, bounds);
        } else {
            pen.SetWidth(2 * FOutLineWidth);
            pen.SetStyle(vcl::TPenStyle::psSolid);
            pen.SetColor(outlineFill->Color());
            brush.SetStyle(vcl::TBrushStyle::bsClear);
            GetRenderPath().MakeCurvedPath(canvas);
            vcl::StrokePath(dc);
        }
        FillThroughRenderPath(canvas, fill, bounds);
        return;
    }
    brush.SetStyle(vcl::TBrushStyle::bsClear);
    // A colour the canvas can show as it is goes straight to the engine, which keeps the normal
    // text rendering; other fills and distorted text are painted through the glyph path.
    if (!distorted && fill.IsPureColor(canvas)) {
        FEngine->SetFontColor(fill.Color());
        FEngine->Draw(canvas, LogRect());
        return;
    }
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    MakeTextPath(canvas, distorted);
    if (vcl::SelectClipPath(dc, vcl::RGN_AND))
        fill.Paint(canvas, bounds);
}

void TLOText::PaintGlyphsBlended(vcl::TCanvas& canvas, TColorSpec& fill, const vcl::TRect& bounds)
{
    canvas.Pen()->SetWidth(0);
    vcl::TRect visible;
    vcl::GetClipBox(canvas.Handle(), visible);
    // Only the visible part is rendered, with a small margin for edge pixels, and never more than
    // the object's bounds.
    vcl::InflateRect(visible, BlendMargin, BlendMargin);
    vcl::IntersectRect(visible, visible, bounds);
    if (vcl::IsRectEmpty(visible))
        return;
    // The fill and its 8-bit coverage are made for the same rectangle, so their pixels correspond
    // one to one when blended.
    std::unique_ptr<vcl::TBitmap> image =
        CreateOffscreenBitmap(canvas, visible, vcl::TPixelFormat::pf24bit, 0, false, vcl::HPALETTE());
    std::unique_ptr<vcl::TBitmap> mask =
        CreateOffscreenBitmap(canvas, visible, vcl::TPixelFormat::pf8bit, 0, false, GetGrayPalette());
    if (image->Width() == 0 || image->Height() == 0)
        return;
    fill.Paint(*image->Canvas(), visible);
    // Coverage starts at 0 everywhere, so pixels outside the glyphs leave the canvas unchanged.
    for (int y = 0; y < mask->Height(); ++y)
        std::memset(mask->ScanLine(y), 0, static_cast<size_t>(mask->Width()));
    vcl::TCanvas& maskCanvas = *mask->Canvas();
    {
        // The clip lasts only for the solid inside. It has to be gone before the anti-aliased
        // edges are drawn, or their pixels outside the path would be cut off.
        const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(maskCanvas);
        vcl::SetPolyFillMode(maskCanvas.Handle(), vcl::WINDING);
        GetRenderPath().MakePath(maskCanvas);
        if (vcl::SelectClipPath(maskCanvas.Handle(), vcl::RGN_AND)) {
            maskCanvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            maskCanvas.Brush()->SetColor(vcl::clWhite);
            maskCanvas.FillRect(visible);
        }
    }
    maskCanvas.Pen()->SetWidth(0);
    GetRenderPath().DrawAntialiased(*mask);

    TBitmapRelatedDC related(canvas.Handle());
    if (!related.IsRelated())
        return;
    // The destination is brought to the image's pixel format before the blend.
    if (related.PixelFormat() != image->PixelFormat())
        related.SetPixelFormat(image->PixelFormat());
    vcl::TRect device = visible;
    // The blender is given device pixels, while visible is in logical units.
    vcl::LPtoDP(canvas.Handle(), device);
    TGRBlendAlphaMap blender;
    blender.Dest = &related;
    blender.DestRect = device;
    blender.Source = image.get();
    blender.SourceRect = vcl::TRect{0, 0, image->Width(), image->Height()};
    blender.AlphaMap = mask.get();
    blender.AlphaRect = vcl::TRect{0, 0, mask->Width(), mask->Height()};
    blender.Execute();
}

bool TLOText::NeedsBlend()
{
    const vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(this);
    if (!blend)
        return false;
    // At full ratio and without anti-aliased distortion the object can be painted directly, with
    // no mask.
    return blend->GetBlendRatio() != 100 || (AntiAliasDistortionText && UsesDistortion());
}

void TLOText::DrawMask(vcl::TBitmap& mask)
{
    const bool textInWhite = !UsesDistortion() && FTextColor->IsPureColor(*GetDrawCanvas());
    // Pure-coloured, undistorted text is masked by drawing real glyphs. The exception is an
    // outline band while anti-aliasing is on: that goes straight into the mask as shapes.
    const bool viaColourBitmap = textInWhite && (!AntiAliasDistortionText || !HasOutlineBand());
    if (!viaColourBitmap) {
        DrawMaskShapes(*mask.Canvas(), AntiAliasDistortionText ? &mask : nullptr, false);
        return;
    }
    // Glyphs drawn in white on black: their anti-aliased grey edges become coverage.
    TSafetyBitmap colour;
    colour.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    colour.SetSize(mask.Width(), mask.Height());
    vcl::TCanvas& canvas = *colour.Canvas();
    // The same resolution keeps the font at the same size as on the mask's canvas.
    canvas.Font()->SetPixelsPerInch(mask.Canvas()->Font()->PixelsPerInch());
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clBlack);
    canvas.FillRect(vcl::TRect{0, 0, colour.Width(), colour.Height()});
    TCoordMap mapping;
    // With the mask's mapping, logical coordinates land on the same pixels in both bitmaps, which
    // the copy below relies on.
    mapping.Capture(*mask.Canvas());
    mapping.ApplyTo(canvas);
    DrawMaskShapes(canvas, nullptr, true);
    for (int y = 0; y < mask.Height(); ++y) {
        // One byte of each three-byte pixel is taken as coverage: pixel 2 of a row reads byte 6.
        const auto* from = static_cast<const uint8_t*>(colour.ScanLine(y));
        auto* to = static_cast<uint8_t*>(mask.ScanLine(y));
        for (int x = 0; x < mask.Width(); ++x)
            to[x] = from[3 * x];
    }
}

void TLOText::DrawMaskShapes(vcl::TCanvas& canvas, vcl::TBitmap* antialiasTarget, bool textInWhite)
{
    // The paths stay for the image pass that follows the mask.
    const vcl::TPoint shadow = ShadowPixels();
    if (shadow != vcl::TPoint{0, 0}) {
        const TOriginShift shifted(canvas, shadow);
        DrawMaskFill(canvas, antialiasTarget, textInWhite);
    }
    // The text is added over the shadow's shape, both in white, so the mask covers their union.
    // The band is stroked unshifted, as the shadow has none when painted.
    DrawMaskFill(canvas, antialiasTarget, textInWhite);
    if (HasOutlineBand()) {
        vcl::TPen& pen = *canvas.Pen();
        pen.SetStyle(vcl::TPenStyle::psSolid);
        pen.SetColor(vcl::clWhite);
        pen.SetWidth(2 * FOutLineWidth);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        GetRenderPath().MakeCurvedPath(canvas);
        vcl::StrokePath(canvas.Handle());
    }
}

void TLOText::DrawMaskFill(vcl::TCanvas& canvas, vcl::TBitmap* antialiasTarget, bool textInWhite)
{
    const vcl::HDC dc = canvas.Handle();
    if (textInWhite && !HasOutlineBand()) {
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        FEngine->SetFontColor(vcl::clWhite);
        FEngine->Draw(canvas, LogRect());
        return;
    }
    // With a band the fill uses the render path too, so that it meets the contour the band is
    // stroked along.
    const bool throughRenderPath = UsesDistortion() || HasOutlineBand();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    {
        // The saved state gives the clip back at the end of the block, before the edges are drawn
        // beyond it.
        const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
        vcl::SetPolyFillMode(dc, vcl::WINDING);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        MakeTextPath(canvas, throughRenderPath);
        if (vcl::SelectClipPath(dc, vcl::RGN_AND)) {
            canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
            canvas.Brush()->SetColor(vcl::clWhite);
            canvas.FillRect(bounds);
        }
    }
    if (antialiasTarget && UsesDistortion() && !HasOutlineBand()) {
        canvas.Pen()->SetWidth(0);
        GetRenderPath().DrawAntialiased(*antialiasTarget);
    }
}

std::unique_ptr<vcl::TBitmap> TLOText::CreateImage()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    // The image covers the same enclosing bounds the painting uses, with a margin around them.
    std::unique_ptr<vcl::TBitmap> image =
        CreateOffscreenBitmap(canvas, bounds, vcl::TPixelFormat::pf24bit, BlendMargin, true, vcl::HPALETTE());
    PaintOn(*image->Canvas());
    // The mapping is needed while PaintOn works in logical units; afterwards the bitmap is handed
    // over in plain pixel coordinates.
    TCoordMap::ResetMapping(*image->Canvas());
    return image;
}

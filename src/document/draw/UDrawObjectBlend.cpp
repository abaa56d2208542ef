// The blend pass of draw objects: the object's image is mixed into the DIB section of
// the drawing DC through its coverage mask, scaled by the blend ratio.

#include "document/draw/UDrawObject.h"

#include "imaging/UCanvas.h"
#include "imaging/UOffscreenBitmap.h"

#include "imaging/UGRBlender.h"
#include "imaging/UPalettes.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"

#include <QScopeGuard>

namespace {

// Serves both the visible part and the offscreen bitmaps. BlendOnto lays whole image, whole mask
// and destination rectangle over each other, so the three must cover the same area and share this
// margin.
constexpr int BlendMargin = 5;

// The drawing canvas's clip box widened by the margin, within Bounds (logical units).
vcl::TRect VisiblePart(vcl::TCanvas& canvas, const vcl::TRect& bounds)
{
    vcl::TRect clip;
    vcl::GetClipBox(canvas.Handle(), clip);
    // With a clip box from 0 to 100 and bounds from 50 to 300, the widened box runs from -5 to 105
    // and the result from 50 to 105.
    vcl::InflateRect(clip, BlendMargin, BlendMargin);
    vcl::TRect visible;
    vcl::IntersectRect(visible, clip, bounds);
    return visible;
}

} // namespace

void TDrawObject::PaintBlended()
{
    if (NeedsBlend() && IsDIBSelected(GetDrawCanvas()->Handle())) {
        const vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(this);
        // NeedsBlend is virtual and may ask for a blend without the capability; the ratio is then
        // 100. When BlendOnto returns false it has not touched the drawing canvas, so the plain
        // Paint below starts from an unchanged picture.
        if (BlendOnto(blend ? blend->GetBlendRatio() : 100))
            return;
    }
    Paint();
}

void TDrawObject::DrawMask(vcl::TBitmap& mask)
{
    vcl::TCanvas& canvas = *mask.Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    // The mask is mapped to logical units here, so its size in pixels would not do; a very large
    // rectangle is filled and the bitmap cuts it off.
    canvas.FillRect(vcl::TRect{0, 0, 32767, 32767});
    canvas.Brush()->SetColor(vcl::clBlack);
}

std::unique_ptr<vcl::TBitmap> TDrawObject::CreateImage()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    std::unique_ptr<vcl::TBitmap> image =
        CreateOffscreenBitmap(canvas, bounds, vcl::TPixelFormat::pf24bit, BlendMargin, false, vcl::HPALETTE());
    {
        // CreateImage can run inside DrawTo, where FDrawCanvas is already set, so the former value
        // is put back rather than null.
        vcl::TCanvas* saved = FDrawCanvas;
        FDrawCanvas = image->Canvas();
        const auto restore = qScopeGuard([this, saved] { FDrawCanvas = saved; });
        Paint();
    }
    TCoordMap::ResetMapping(*image->Canvas());
    return image;
}

bool TDrawObject::BlendOnto(int ratio)
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    const vcl::TRect visible = VisiblePart(canvas, bounds);
    vcl::TRect device = visible;
    // The blender works on pixels of the DIB section, so the visible rectangle is converted while
    // the logical one still sizes the mask.
    vcl::LPtoDP(canvas.Handle(), device);

    std::unique_ptr<vcl::TBitmap> mask =
        CreateOffscreenBitmap(canvas, visible, vcl::TPixelFormat::pf8bit, BlendMargin, false, GetGrayPalette());
    {
        // Index 0 (uncovered) everywhere, in the mask's own pixels.
        vcl::TCanvas& maskCanvas = *mask->Canvas();
        // The mapping is lifted so that the fill covers the bitmap exactly, pixel by pixel, then
        // restored because DrawMask draws in logical units.
        TCoordMap mapping;
        mapping.Capture(maskCanvas);
        TCoordMap::ResetMapping(maskCanvas);
        maskCanvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        maskCanvas.Brush()->SetColor(vcl::clBlack);
        maskCanvas.FillRect(vcl::TRect{0, 0, mask->Width(), mask->Height()});
        mapping.ApplyTo(maskCanvas);
    }
    DrawMask(*mask);
    TCoordMap::ResetMapping(*mask->Canvas());
    std::unique_ptr<vcl::TBitmap> image = CreateImage();
    // CreateImage is virtual, and an override may return its bitmap still mapped.
    TCoordMap::ResetMapping(*image->Canvas());

    TBitmapRelatedDC related(canvas.Handle());
    if (!related.IsRelated())
        return false;
    // Any depth other than 24 or 32 bits is set to 24. The image then follows: it is left alone at
    // 24 and converted when the section has 32.
    if (related.PixelFormat() != vcl::TPixelFormat::pf24bit && related.PixelFormat() != vcl::TPixelFormat::pf32bit)
        related.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // The blender mixes pixels of one format only.
    if (image->PixelFormat() != related.PixelFormat())
        image->SetPixelFormat(related.PixelFormat());
    TGRBlendAlphaMapRatio blender;
    blender.Dest = &related;
    blender.DestRect = device;
    blender.Source = image.get();
    blender.SourceRect = vcl::TRect{0, 0, image->Width(), image->Height()};
    blender.AlphaMap = mask.get();
    blender.AlphaRect = vcl::TRect{0, 0, mask->Width(), mask->Height()};
    blender.Ratio = ratio;
    blender.Execute();
    return true;
}

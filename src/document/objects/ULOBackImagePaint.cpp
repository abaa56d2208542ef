// The painting of the background: the face region as clip, the frame band, the fill
// or the blend of the blend colour into it, and the white hole.

#include "document/objects/ULOBackImage.h"

#include "foundation/UGeometry.h"

#include "imaging/UCanvas.h"
#include "imaging/UGRBlender.h"
#include "imaging/UOffscreenBitmap.h"
#include "imaging/UPalettes.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Region.h"

#include <cstring>

namespace {

// The blend images reach this far beyond the clip box.
constexpr int BlendMargin = 5;

void ClipToFace(vcl::TCanvas& canvas, const TFaceInfo& face)
{
    vcl::ExtSelectClipRgn(canvas.Handle(), face.CreateRegion(&canvas, false), vcl::RGN_AND);
}

// An image of the visible part holding Fill laid over the whole fill rectangle, so that
// gradations and pictures do not depend on how the painting is clipped.
std::unique_ptr<vcl::TBitmap> PaintedImage(vcl::TCanvas& canvas, const vcl::TRect& visible,
                                           const vcl::TRect& fillRect, TColorSpec& fill)
{
    std::unique_ptr<vcl::TBitmap> image =
        CreateOffscreenBitmap(canvas, visible, vcl::TPixelFormat::pf24bit, BlendMargin, false, vcl::HPALETTE());
    fill.Paint(*image->Canvas(), fillRect);
    return image;
}

} // namespace

vcl::TRect TLOBackImage::FillRect()
{
    const vcl::TRect& r = LogRect();
    if (FFillColor->Kind() != TColorSpecKind::cskBitmap || FFillColor->Tile())
        return r;
    vcl::TRect clip = FFillColor->ImageData()->ClipFilter()->ClipRect();
    if (vcl::IsRectEmpty(clip)) {
        const TPictureEx& picture = *FFillColor->ImageData()->Picture();
        clip = vcl::TRect{0, 0, picture.Width(), picture.Height()};
    }
    return vcl::IsRectEmpty(clip) ? r : CenterFillRect(clip, r);
}

void TLOBackImage::PaintTo(vcl::TCanvas& canvas)
{
    const vcl::TRect& r = LogRect();
    TFaceInfo face;
    face.Assign(FFaceInfo.get());
    vcl::TRect margin;
    face.GetMarginRect(margin);
    vcl::OffsetRect(face.FaceRect, r.Left - margin.Left, r.Top - margin.Top);
    const vcl::TRect fillRect = FillRect();
    {
        const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
        ClipToFace(canvas, face);
        if (FFrameWidth != 0) {
            FFrameColor->Paint(canvas, r);
            TFaceInfo inner;
            inner.Assign(&face);
            inner.FaceMargin -= FFrameWidth;
            ClipToFace(canvas, inner);
        }
        if (FBlendPicture->Graphic() && !FBlendPicture->Graphic()->Empty())
            PaintBlend(canvas, fillRect);
        else
            FFillColor->Paint(canvas, fillRect);
    }
    canvas.Pen()->SetStyle(vcl::TPenStyle::psClear);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    face.DrawHole(canvas, false);
}

void TLOBackImage::PaintBlend(vcl::TCanvas& canvas, const vcl::TRect& fillRect)
{
    vcl::TRect visible;
    vcl::GetClipBox(canvas.Handle(), visible);
    vcl::InflateRect(visible, BlendMargin, BlendMargin);
    vcl::IntersectRect(visible, visible, fillRect);
    if (vcl::IsRectEmpty(visible))
        return;
    std::unique_ptr<vcl::TBitmap> blend = PaintedImage(canvas, visible, fillRect, *FBlendColor);
    std::unique_ptr<vcl::TBitmap> result = PaintedImage(canvas, visible, fillRect, *FFillColor);
    std::unique_ptr<vcl::TBitmap> mask =
        CreateOffscreenBitmap(canvas, visible, vcl::TPixelFormat::pf8bit, BlendMargin, false, GetGrayPalette());
    if (mask->Width() == 0 || mask->Height() == 0)
        return;
    for (int y = 0; y < mask->Height(); ++y)
        std::memset(mask->ScanLine(y), 0, static_cast<size_t>(mask->Width()));
    mask->Canvas()->StretchDraw(fillRect, FBlendPicture->Graphic());

    TGRBlendAlphaMapRatio blender;
    blender.Dest = result.get();
    blender.DestRect = vcl::TRect{0, 0, result->Width(), result->Height()};
    blender.Source = blend.get();
    blender.SourceRect = blender.DestRect;
    blender.AlphaMap = mask.get();
    blender.AlphaRect = vcl::TRect{0, 0, mask->Width(), mask->Height()};
    blender.Ratio = BlendRatio();
    if (blender.CanBlend())
        blender.Execute();
    // Read back as plain pixels: the image's own mapping would shift the source.
    TCoordMap::ResetMapping(*result->Canvas());
    canvas.StretchDraw(visible, result.get());
}

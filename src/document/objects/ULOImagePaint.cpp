// Painting of the image object: the plain picture stretched into the logical rectangle,
// or the rendered picture (frame and angle applied, with its own transparency mask)
// stretched into the enclosing bounds; and the coverage mask of the blend pass.
#include "document/objects/ULOImage.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "imaging/UMaskedImage.h"
#include "imaging/URotateImage.h"
#include "imaging/USafetyBitmap.h"

#include "platform/graphics/DeviceContext.h"

#include <QScopeGuard>

namespace {

// Restores the stretch mode of a canvas's DC however the drawing ends.
class TStretchModeScope {
public:
    TStretchModeScope(vcl::TCanvas& canvas, int mode)
        : FDC(canvas.Handle()), FSaved(vcl::SetStretchBltMode(FDC, mode))
    {
    }
    // Runs before the canvas goes away only if the scope is declared after it, so keep the object
    // local to the drawing.
    ~TStretchModeScope() { vcl::SetStretchBltMode(FDC, FSaved); }
    TStretchModeScope(const TStretchModeScope&) = delete;
    TStretchModeScope& operator=(const TStretchModeScope&) = delete;

private:
    // Must stay declared before FSaved, whose initialiser already uses the device context.
    vcl::HDC FDC;
    int FSaved;
};

// Combines the graphic, stretched over the whole target, with the pixels already there according
// to the mode. The copy mode is then put back to a plain copy for later drawing.
void StretchOnto(vcl::TBitmap& target, vcl::TGraphic& graphic, vcl::TCopyMode mode)
{
    vcl::TCanvas& canvas = *target.Canvas();
    canvas.SetCopyMode(mode);
    canvas.StretchDraw(vcl::TRect{0, 0, target.Width(), target.Height()}, &graphic);
    canvas.SetCopyMode(vcl::cmSrcCopy);
}

} // namespace

// Needs a frame graphic to be present; the callers test HasFrame first.
std::unique_ptr<TSafetyBitmap> TLOImage::FrameBitmap() const
{
    auto frame = std::make_unique<TSafetyBitmap>();
    vcl::TGraphic* graphic = FFramePicture->Graphic();
    if (dynamic_cast<vcl::TBitmap*>(graphic)) {
        frame->Assign(graphic);
    } else {
        // Another format is drawn into a bitmap of its size, over the window colour.
        frame->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        frame->SetSize(graphic->Width(), graphic->Height());
        // Areas the graphic leaves unpainted keep this colour and so let the picture show through
        // when the frame is drawn over it.
        frame->Canvas()->Brush()->SetColor(FrameWindowColor);
        frame->Canvas()->FillRect(vcl::TRect{0, 0, frame->Width(), frame->Height()});
        frame->Canvas()->Draw(0, 0, graphic);
    }
    return frame;
}

// The picture takes the object's proportions before it is turned, because stretching it afterwards
// would skew it. For a logical rectangle of 200 x 100, a picture of 300 x 300 gives 300 x 150.
vcl::TPoint TLOImage::TurnedTargetSize(int width, int height) const
{
    const vcl::TRect fitted = CenterFitRect(LogRect(), vcl::TRect{0, 0, width, height});
    return vcl::TPoint{RectWidth(fitted), RectHeight(fitted)};
}

// In these masks white means transparent and black opaque. The AND blackens the mask wherever the
// frame is not window-coloured, and the OR then whitens the clear-coloured pixels. The order
// matters: clear pixels count as opaque in the first mask, so a later AND would blacken them
// again.
void TLOImage::MaskFrame(vcl::TBitmap& mask, TSafetyBitmap& frame)
{
    // This mode drops surplus pixels when shrinking instead of merging them, which keeps mask
    // edges from growing.
    const TStretchModeScope stretchMode(*mask.Canvas(), vcl::COLORONCOLOR);
    frame.SetTransparentColor(FrameWindowColor);
    frame.SetTransparent(true);
    vcl::TBitmap windowMask;
    frame.GetMask(&windowMask);
    StretchOnto(mask, windowMask, vcl::cmSrcAnd);
    vcl::TBitmap clearMask;
    TMaskedImage::CreateMask(&frame, &clearMask, FrameClearColor);
    StretchOnto(mask, clearMask, vcl::cmSrcPaint);
}

void TLOImage::UpdateRenderedPicture()
{
    // A picture that is not empty counts as current, so whatever changes an input must empty it.
    if (!IsPictureEmpty(FRenderedPicture.get()))
        return;
    // Set before the filtered picture is fetched, so that HandleBroadcast ignores changes raised
    // by the rebuild; the guard clears it on the early returns too.
    FRendering = true;
    const auto rendered = qScopeGuard([this] { FRendering = false; });
    vcl::TGraphic* filtered = FImageData->GetFilteredPicture()->Graphic();
    if (!filtered)
        return;
    const int width = filtered->Width();
    const int height = filtered->Height();
    // An alpha frame is left out here, as it affects coverage and is applied in DrawMask.
    const bool drawnFrame = HasFrame() && !FAlphaFrame;
    std::unique_ptr<TSafetyBitmap> frame = drawnFrame ? FrameBitmap() : nullptr;

    TSafetyBitmap composite;
    composite.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    composite.SetHandleType(vcl::TBitmapHandleType::bmDIB);
    composite.SetSize(width, height);
    composite.Canvas()->Draw(0, 0, filtered);
    if (frame) {
        frame->SetTransparentColor(FrameWindowColor);
        frame->SetTransparent(true);
        composite.Canvas()->StretchDraw(vcl::TRect{0, 0, width, height}, frame.get());
    }

    vcl::TBitmap mask;
    auto* filteredBitmap = dynamic_cast<TSafetyBitmap*>(filtered);
    if (FImageData->IsTransparent() && filteredBitmap) {
        filteredBitmap->GetMask(&mask);
    } else {
        // Without a transparent bitmap to supply a mask, the picture starts fully opaque, which is
        // all black.
        mask.SetMonochrome(true);
        mask.SetSize(width, height);
        mask.Canvas()->Brush()->SetColor(vcl::clBlack);
        mask.Canvas()->FillRect(vcl::TRect{0, 0, width, height});
    }
    if (frame)
        MaskFrame(mask, *frame);

    composite.SetTransparent(true);
    composite.SetMask(&mask);
    auto& target = static_cast<TSafetyBitmap&>(*FRenderedPicture->GetSafetyBitmap());
    if (Angle() == 0) {
        target.Assign(&composite);
        return;
    }
    // The turned picture carries its turned mask, the surround transparent.
    RotateImage(composite, target, Angle(), TurnedTargetSize(width, height));
}

void TLOImage::Paint()
{
    if (IsPictureEmpty(FImageData->Picture()))
        return;
    vcl::TCanvas& canvas = *GetDrawCanvas();
    // The plain case needs neither cache nor composition and leaves transparency to the filtered
    // graphic itself.
    if (Angle() == 0 && !HasFrame()) {
        canvas.StretchDraw(LogRect(), FImageData->GetFilteredPicture()->Graphic());
        return;
    }
    UpdateRenderedPicture();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    canvas.StretchDraw(bounds, FRenderedPicture->Graphic());
}

bool TLOImage::NeedsBlend()
{
    const vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(this);
    if (!blend || IsPictureEmpty(FImageData->Picture()))
        return false;
    // A ratio of 100 without shade asks for no blending, but an alpha frame still does, because
    // Paint does not apply it.
    return blend->GetBlendRatio() != 100 || blend->GetBlendShade() || (HasFrame() && FAlphaFrame);
}

// Here white means covered and black untouched, the reverse of the picture's own mask.
void TLOImage::DrawMask(vcl::TBitmap& mask)
{
    vcl::TCanvas& canvas = *mask.Canvas();
    if (Angle() == 0 && !HasFrame() && !FImageData->IsTransparent()) {
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(LogRect());
        return;
    }
    const auto restore = qScopeGuard([&canvas] { canvas.SetCopyMode(vcl::cmSrcCopy); });
    UpdateRenderedPicture();
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    {
        auto* rendered = dynamic_cast<TSafetyBitmap*>(FRenderedPicture->Graphic());
        if (!rendered)
            return;
        vcl::TBitmap coverage;
        rendered->GetMask(&coverage);
        // Limited to this block, so the alpha frame below is stretched in the canvas's own mode.
        const TStretchModeScope stretchMode(canvas, vcl::COLORONCOLOR);
        // Inverts the transparency mask into coverage: its opaque black becomes white.
        canvas.SetCopyMode(vcl::cmNotSrcCopy);
        // A monochrome bitmap drawn onto a colour canvas takes its two colours from the text and
        // background colours, so these must be pure black and white.
        canvas.Font()->SetColor(vcl::clBlack);
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.StretchDraw(bounds, &coverage);
    }
    if (HasFrame() && FAlphaFrame) {
        const vcl::TGraphic* filtered = FImageData->GetFilteredPicture()->Graphic();
        if (!filtered)
            return;
        const std::unique_ptr<TSafetyBitmap> frame = FrameBitmap();
        frame->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        vcl::TBitmap turned;
        // The same angle and target size as for the picture make the two coincide. The white
        // surround leaves the mask unchanged under the AND.
        RotateBitmap(*frame, turned, Angle(), TurnedTargetSize(filtered->Width(), filtered->Height()), vcl::clWhite);
        // Covered pixels take the frame's grey, as 255 AND 128 is 128, while uncovered ones stay
        // 0.
        canvas.SetCopyMode(vcl::cmSrcAnd);
        canvas.StretchDraw(bounds, &turned);
    }
}

/*
 * Paints a fill through a grey-level picture. Paint lays the fill over the enclosing bounds and
 * DrawMask stretches the grey levels over the same bounds, so fill and mask cover one area. The
 * angle is held by the rotator, which the outline, hit test, bounds and resizing all work from.
 * The picture and the fill report their changes through the listener to HandleBroadcast.
 */
#include "document/objects/ULOAlphaMask.h"

#include "document/objects/ULOImageGeometry.h"

#include "foundation/USupportUtil.h"

#include "imaging/UImageUtil.h"
#include "imaging/UPalettes.h"
#include "imaging/URotateImage.h"

namespace {

constexpr vcl::TSize EmptyMaskSize{300, 200};

} // namespace

const vcl::TClassInfo& TLOAlphaMask::StaticClassInfo()
{
    using T = TLOAlphaMask;
    static const vcl::TClassInfo info(std::in_place_type<TLOAlphaMask>, QStringLiteral("TLOAlphaMask"), [](auto& p) {
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle).Default(0);
        // SetFillColor has two overloads; the cast picks the one that takes a const fill.
        p.template Object<TColorSpec>(QStringLiteral("FillColor"), &T::FillColor,
                                      static_cast<void (T::*)(const TColorSpec*)>(&T::SetFillColor));
        p.template Object<vcl::TPicture>(QStringLiteral("Picture"), &T::Picture, &T::SetPicture);
        p.Integer(QStringLiteral("ShadeSize"), &T::ShadeSize, &T::SetShadeSize).Default(0);
    });
    return info;
}

TLOAlphaMask::TLOAlphaMask(vcl::TComponent* owner)
    : TLORectBase(owner), FPicture(std::make_unique<TPictureEx>()), FFillColor(std::make_unique<TColorSpec>()),
      FRotator(std::make_unique<TRotator>())
{
    Listener().Attach(vcl::Supports<IBroadcaster>(FFillColor.get()).Get());
    Listener().Attach(&FPicture->Notifier());
}

TLOAlphaMask::~TLOAlphaMask()
{
    // Detached in the destructor's body because the picture and the fill, being members, are
    // destroyed as soon as it ends.
    Listener().Detach(&FPicture->Notifier());
    Listener().Detach(vcl::Supports<IBroadcaster>(FFillColor.get()).Get());
}

bool TLOAlphaMask::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOBlend, IDOFillColor, IDORotate>(this, iid, out)
        || inherited::GetInterface(iid, out);
}

void TLOAlphaMask::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    // A destination of another class keeps just what the base copied.
    auto* target = dynamic_cast<TLOAlphaMask*>(dest);
    if (!target)
        return;
    target->SetPicture(FPicture.get());
    target->SetFillColor(static_cast<const TColorSpec*>(FFillColor.get()));
    target->SetAngle(Angle());
    target->FShadeSize = FShadeSize;
}

void TLOAlphaMask::SetAngle(int value)
{
    if (value == Angle())
        return;
    // GetEncloseBounds works from the rotator, so the angle has to be in place before the bounds
    // are updated.
    FRotator->SetAngle(value);
    NotifyChange();
    Invalidate();
    UpdateBounds();
}

void TLOAlphaMask::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    if ((sender == FPicture.get() || sender == FFillColor.get()) && id == NID_Changed) {
        NotifyChange();
        Invalidate();
    }
    // Handled broadcasts go on to the base as well.
    inherited::HandleBroadcast(sender, id);
}

void TLOAlphaMask::AdjustSizeToPicture()
{
    const bool empty = IsPictureEmpty(FPicture.get());
    // The fixed size needs both conditions: on a draw site an empty picture still goes through the
    // fit. The size is complete before either setter runs, so the fit sees the old rectangle.
    const vcl::TSize size =
        !IsOnDrawSite() && empty ? EmptyMaskSize : FitPictureSize(*FPicture, LogRect(), IsOnDrawSite());
    SetWidth(size.cx);
    SetHeight(size.cy);
}

void TLOAlphaMask::GetOutlineStroke(TStroke& stroke, const vcl::TRect& rect)
{
    GetTurnedRectStroke(*FRotator, LogRect(), rect, stroke);
}

bool TLOAlphaMask::HitTest(const vcl::TPoint& logPoint)
{
    return TurnedRectContains(*FRotator, LogRect(), logPoint);
}

void TLOAlphaMask::GetEncloseBounds(vcl::TRect& rect)
{
    rect = TurnedRectBounds(*FRotator, LogRect());
}

void TLOAlphaMask::SetEncloseSize(int width, int height)
{
    SetTurnedEncloseSize(*this, *FRotator, width, height);
}

void TLOAlphaMask::DrawOutline(vcl::TCanvas& canvas)
{
    TStroke stroke;
    GetOutlineStroke(stroke, LogRect());
    stroke.Draw(canvas);
}

void TLOAlphaMask::Paint()
{
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    FFillColor->Paint(*GetDrawCanvas(), bounds);
}

bool TLOAlphaMask::NeedsBlend()
{
    const vcl::TIntf<IDOBlend> blend = GetCapability<IDOBlend>(this);
    // One reason is enough: a ratio other than 100, a mask picture or a blend shade. At ratio 100
    // with neither of the others the answer is false, as it is without the capability.
    return blend && (blend->GetBlendRatio() != 100 || !IsPictureEmpty(FPicture.get()) || blend->GetBlendShade());
}

void TLOAlphaMask::DrawMask(vcl::TBitmap& mask)
{
    if (IsPictureEmpty(FPicture.get()))
        return;
    vcl::TBitmap working;
    working.SetPixelFormat(vcl::TPixelFormat::pf8bit);
    working.SetPalette(GetGrayPalette());
    // The border gives the blur room to soften the picture's edges. A 100 x 80 picture with
    // ShadeSize 5 makes a 110 x 90 bitmap with the picture drawn at 5, 5.
    working.SetSize(FPicture->Width() + 2 * FShadeSize, FPicture->Height() + 2 * FShadeSize);
    vcl::TCanvas& canvas = *working.Canvas();
    // The border has to be black, the level that keeps the fill out.
    canvas.Brush()->SetColor(vcl::clBlack);
    canvas.FillRect(vcl::TRect{0, 0, working.Width(), working.Height()});
    canvas.Draw(FShadeSize, FShadeSize, FPicture->Graphic());
    if (FShadeSize != 0)
        BlurBitmap(&working, FShadeSize);
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    // Only exactly 0 takes the short way; an angle of 360 is kept as it is and goes through the
    // turn below.
    if (Angle() == 0) {
        mask.Canvas()->StretchDraw(bounds, &working);
        return;
    }
    vcl::TBitmap turned;
    RotateBitmap(working, turned, Angle(), vcl::TPoint{GetWidth(), GetHeight()}, vcl::clBlack);
    mask.Canvas()->StretchDraw(bounds, &turned);
}

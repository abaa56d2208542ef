/*
 * Keeps an image object's source data, frame and angle, and decides when the picture rendered from
 * them is stale. Setters and change broadcasts from the content empty the rendered picture and
 * then notify and repaint; painting rebuilds it on demand. A size change empties it too, because
 * the object's proportions enter into the rendering. Outline, hit test and bounds come from the
 * shared geometry helpers, which take the rotator and the current logical rectangle.
 */
#include "document/objects/ULOImage.h"

#include "document/objects/ULOImageGeometry.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "platform/metafile/Metafile.h"
#include "platform/ui/Clipboard.h"

#include <QScopeGuard>

#include <cstdlib>

// The names stand in the order of the TImageSource enumerators, from isFile at 0 to isPlugin at 3,
// so a new source must be added at the same place in both.
const vcl::TEnumInfo& ImageSourceTypeInfo()
{
    static const vcl::TEnumInfo info{
        QStringLiteral("TImageSource"),
        {QStringLiteral("isFile"), QStringLiteral("isOnePoint"), QStringLiteral("isTwain"), QStringLiteral("isPlugin")}};
    return info;
}

const vcl::TClassInfo& TLOImage::StaticClassInfo()
{
    using T = TLOImage;
    static const vcl::TClassInfo info(std::in_place_type<TLOImage>, QStringLiteral("TLOImage"), [](auto& p) {
        p.template Object<TImageData>(QStringLiteral("ImageData"), &T::ImageData, &T::SetImageData);
        p.template Object<vcl::TPicture>(QStringLiteral("FramePicture"), &T::FramePicture, &T::SetFramePicture);
        p.Boolean(QStringLiteral("AlphaFrame"), &T::AlphaFrame, &T::SetAlphaFrame).Default(0);
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle).Stored(true);
        p.Enumeration(QStringLiteral("ImageSource"), ImageSourceTypeInfo(), &T::ImageSource, &T::SetImageSource)
            .Stored(true);
        // Not written to streams, but still published so that older ones can be read; ImageData
        // carries the picture now.
        p.template Object<vcl::TPicture>(QStringLiteral("Picture"), &T::GetPicture, &T::SetPicture).Stored(false);
    });
    return info;
}

TLOImage::TLOImage(vcl::TComponent* owner)
    : TLORectBase(owner), FImageData(std::make_unique<TImageData>()), FRotator(std::make_unique<TRotator>()),
      FFramePicture(std::make_unique<TPictureEx>()), FRenderedPicture(std::make_unique<TPictureEx>())
{
    // Attached once both contents exist. The rendered picture is derived from them and is not
    // listened to.
    Listener().Attach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
    Listener().Attach(&FFramePicture->Notifier());
}

TLOImage::~TLOImage()
{
    // Both broadcasters are members that die after this body, so the listener must let go of them
    // while they still exist.
    Listener().Detach(&FFramePicture->Notifier());
    Listener().Detach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
}

bool TLOImage::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOBlend, IDORotate>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLOImage::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOImage*>(dest);
    if (!target)
        return;
    // The copy goes through the setters, so the target handles the changes as its own. The
    // rendered picture is not copied; the target builds its own when it needs one. A destination
    // that is no image object keeps just the base's part.
    target->SetImageData(FImageData.get());
    target->SetAngle(Angle());
    target->SetImageSource(FImageSource);
    target->SetFramePicture(FFramePicture.get());
    target->SetAlphaFrame(FAlphaFrame);
}

void TLOImage::Loaded()
{
    inherited::Loaded();
    // The decision has to wait until loading is complete, since it combines two stored properties,
    // the picture and its source, which may be read in either order.
    if (FLegacyPictureRead && FImageSource == TImageSource::isOnePoint)
        FImageData->SetTransparentColor(FrameWindowColor);
}

// The const getter sets a mutable flag, so any call before Loaded counts as a legacy read and can
// change the transparent colour of a one-point picture. Code that merely wants the source picture
// should go through ImageData.
TPictureEx* TLOImage::GetPicture() const
{
    FLegacyPictureRead = true;
    return FImageData->Picture();
}

void TLOImage::SetPicture(const vcl::TPicture* value)
{
    FImageData->Picture()->Assign(value);
    FLegacyPictureRead = true;
}

void TLOImage::Changed()
{
    NotifyChange();
    Invalidate();
}

bool TLOImage::HasFrame() const
{
    return !IsPictureEmpty(FFramePicture.get());
}

void TLOImage::SetAngle(int value)
{
    if (value == Angle())
        return;
    FRotator->SetAngle(value);
    // The old turned picture is dropped before the change is announced, so that a repaint cannot
    // pick it up again.
    FRenderedPicture->Assign(nullptr);
    Changed();
    UpdateBounds();
}

void TLOImage::SetAlphaFrame(bool value)
{
    if (value == FAlphaFrame)
        return;
    FAlphaFrame = value;
    // The rendered picture draws the frame only when it is no alpha mask.
    FRenderedPicture->Assign(nullptr);
    Changed();
}

void TLOImage::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    // The flag FRendering keeps a notification raised during UpdateRenderedPicture from emptying
    // the picture being built. The base class gets the broadcast in every case.
    const bool fromContent = sender == FImageData.get() || sender == FFramePicture.get();
    if (!FRendering && fromContent && id == NID_Changed && !ApplyingGhost()) {
        FRenderedPicture->Assign(nullptr);
        Changed();
    }
    inherited::HandleBroadcast(sender, id);
}

void TLOImage::SetLogRect(const vcl::TRect& r)
{
    const vcl::TRect current = LogRect();
    // Absolute values let a rectangle with swapped edges count as the same size: one running from
    // 100 to 0 has width -100 and matches a current width of 100. The test must precede the
    // inherited call, which replaces the rectangle compared against.
    if (std::abs(RectWidth(r)) != RectWidth(current) || std::abs(RectHeight(r)) != RectHeight(current))
        FRenderedPicture->Assign(nullptr);
    inherited::SetLogRect(r);
}

void TLOImage::GetOutlineStroke(TStroke& stroke, const vcl::TRect& rect)
{
    // The centre is that of the logical rectangle even when another rectangle is passed, so the
    // outline turns together with the object.
    GetTurnedRectStroke(*FRotator, LogRect(), rect, stroke);
}

bool TLOImage::HitTest(const vcl::TPoint& logPoint)
{
    return TurnedRectContains(*FRotator, LogRect(), logPoint);
}

void TLOImage::GetEncloseBounds(vcl::TRect& rect)
{
    rect = TurnedRectBounds(*FRotator, LogRect());
}

void TLOImage::SetEncloseSize(int width, int height)
{
    SetTurnedEncloseSize(*this, *FRotator, width, height);
}

void TLOImage::DrawOutline(vcl::TCanvas& canvas)
{
    TStroke stroke;
    GetOutlineStroke(stroke, LogRect());
    stroke.Draw(canvas);
}

vcl::TSize TLOImage::CalcPictureSize(const vcl::TPicture& picture)
{
    return FitPictureSize(picture, LogRect(), IsOnDrawSite());
}

void TLOImage::AdjustSizeToPicture()
{
    // The size is computed once up front, because it can depend on the logical rectangle, which
    // SetWidth already alters.
    const vcl::TSize size = CalcPictureSize(*FImageData->GetFilteredPicture());
    SetWidth(size.cx);
    SetHeight(size.cy);
}

void TLOImage::LoadFromClipboardBitmap()
{
    vcl::TClipboard& clipboard = *vcl::Clipboard();
    clipboard.Open();
    // Closes the clipboard on every way out, including the return when neither format is present.
    // It stays open from the format test to the fetch, so both see the same content.
    const auto close = qScopeGuard([&clipboard] { clipboard.Close(); });
    uint16_t format = 0;
    if (clipboard.HasFormat(vcl::CF_DIB))
        format = vcl::CF_DIB;
    else if (clipboard.HasFormat(vcl::CF_BITMAP))
        format = vcl::CF_BITMAP;
    else
        return;
    FImageData->Picture()->LoadFromClipboardFormat(format, clipboard.GetAsData(format), vcl::HPALETTE());
}

void TLOImage::LoadFromClipboardMetafile()
{
    TPictureEx& picture = *FImageData->Picture();
    // The cast also fails for a picture without a graphic, so after this block there is a metafile
    // to receive the clipboard's content.
    if (!dynamic_cast<vcl::TMetafile*>(picture.Graphic())) {
        const vcl::TMetafile empty;
        picture.SetGraphic(&empty);
    }
    picture.Graphic()->Assign(vcl::Clipboard());
}

const vcl::TClassInfo& TLOWizardImage::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLOWizardImage>, QStringLiteral("TLOWizardImage"),
                                      [](auto& p) { PublishWizardInput(p); });
    return info;
}

TLOWizardImage::TLOWizardImage(vcl::TComponent* owner) : TLOImage(owner) {}

bool TLOWizardImage::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOWizardInput>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLOWizardImage::AssignTo(vcl::TPersistent* dest) const
{
    // The base copy already handles a plain image object as destination; the wizard settings are
    // added when the target has them.
    inherited::AssignTo(dest);
    if (auto* target = dynamic_cast<TLOWizardImage*>(dest))
        target->AssignWizardInput(*this);
}

/*
 * Holds the settings of a face's background and reports their changes. The three fills and the
 * blend picture broadcast to HandleBroadcast, which repaints and notifies; the frame width is a
 * plain number, so its setter does both itself. Loaded moves an image of the older stored form
 * into the fill. The derived class wraps the fill and frame pictures in transforms, which depend
 * on the base's fills being made before them and freed after them.
 */
#include "document/objects/ULOBackImage.h"

#include "foundation/UChangeNotify.h"

#include "platform/graphics/Canvas.h"

namespace {

constexpr int BackgroundLayerGroup = -100;

} // namespace

const vcl::TClassInfo& TLOBackImage::StaticClassInfo()
{
    using T = TLOBackImage;
    static const vcl::TClassInfo info(std::in_place_type<T>, QStringLiteral("TLOBackImage"), [](auto& p) {
        p.template Object<TColorSpec>(QStringLiteral("FillColor"), &T::FillColor, &T::SetFillColor);
        p.template Object<TColorSpec>(QStringLiteral("FrameColor"), &T::FrameColor, &T::SetFrameColor);
        p.Integer(QStringLiteral("FrameWidth"), &T::FrameWidth, &T::SetFrameWidth).Default(0);
        p.template Object<TColorSpec>(QStringLiteral("BlendColor"), &T::BlendColor, &T::SetBlendColor);
        p.template Object<TPictureEx>(QStringLiteral("BlendPicture"), &T::BlendPicture, &T::SetBlendPicture);
        // Read into a holding picture and not written back; Loaded passes it on to the fill.
        p.template Object<TPictureEx>(QStringLiteral("Image"), &T::OlderImage, &T::SetOlderImage).Stored(false);
        // This name and the two after it can be read but have no effect: the setters drop the
        // value and the getters return a constant.
        p.Boolean(QStringLiteral("EllipseClip"), [](const T&) { return false; }, [](T&, bool) {}).Stored(false);
        p.Boolean(QStringLiteral("CenterClip"), [](const T&) { return false; }, [](T&, bool) {}).Stored(false);
        p.Integer(QStringLiteral("CenterRadius"), [](const T&) { return 0; }, [](T&, int) {}).Stored(false);
    });
    return info;
}

TLOBackImage::TLOBackImage(vcl::TComponent* owner)
    : TLORectBase(owner), FFillColor(std::make_unique<TColorSpec>()), FFrameColor(std::make_unique<TColorSpec>()),
      FBlendColor(std::make_unique<TColorSpec>()), FBlendPicture(std::make_unique<TPictureEx>()),
      FFaceInfo(std::make_unique<TFaceInfo>()), FOlderImage(std::make_unique<TPictureEx>())
{
    // The picture that receives the older image is not attached, so reading into it causes no
    // repaint or notification here.
    for (TColorSpec* fill : {FFillColor.get(), FFrameColor.get(), FBlendColor.get()})
        Listener().Attach(vcl::Supports<IBroadcaster>(fill).Get());
    Listener().Attach(&FBlendPicture->Notifier());
    SetLayerGroup(BackgroundLayerGroup);
}

TLOBackImage::~TLOBackImage()
{
    for (TColorSpec* fill : {FFillColor.get(), FFrameColor.get(), FBlendColor.get()})
        Listener().Detach(vcl::Supports<IBroadcaster>(fill).Get());
    Listener().Detach(&FBlendPicture->Notifier());
}

bool TLOBackImage::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOFaceShape>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLOBackImage::SetFrameWidth(int value)
{
    if (value == FFrameWidth)
        return;
    FFrameWidth = value;
    Invalidate();
    NotifyChange();
}

void TLOBackImage::SetImage(const TPictureEx* value)
{
    // The picture goes in first, so the fill already holds it when its kind becomes bitmap.
    FFillColor->ImageData()->SetPicture(value);
    FFillColor->SetKind(TColorSpecKind::cskBitmap);
}

void TLOBackImage::Loaded()
{
    inherited::Loaded();
    // Without a graphic no older image was read, and the fill stays as it was loaded.
    if (!FOlderImage->Graphic())
        return;
    SetImage(FOlderImage.get());
    // Emptied once moved, so a further call does not replace the fill's picture again.
    FOlderImage->Assign(nullptr);
}

bool TLOBackImage::IsBlank() const
{
    // The frame and blend colours are not tested, because without a frame width or a blend picture
    // neither is painted. A blend picture holding an empty graphic counts as none.
    return FFrameWidth == 0 && FFillColor->Kind() == TColorSpecKind::cskSolid
        && FFillColor->Color() == vcl::clWhite && (!FBlendPicture->Graphic() || FBlendPicture->Graphic()->Empty());
}

void TLOBackImage::Clear()
{
    // Sets what IsBlank tests and leaves the frame and blend colours alone. A new background has a
    // black fill, so it is not blank until this has run.
    SetFrameWidth(0);
    FFillColor->SetKind(TColorSpecKind::cskSolid);
    FFillColor->SetColor(vcl::clWhite);
    FBlendPicture->Assign(nullptr);
}

bool TLOBackImage::OwnsSender(const vcl::TObject* sender) const
{
    return sender == FFillColor.get() || sender == FFrameColor.get() || sender == FBlendColor.get()
        || sender == FBlendPicture.get();
}

void TLOBackImage::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    // Other broadcasts end here; they are not passed to the base.
    if (id != NID_Changed || !OwnsSender(sender))
        return;
    Invalidate();
    NotifyChange();
}

void TLOBackImage::SetEncloseSize(int width, int height)
{
    // A background is not turned, so its enclosing size is its logical size.
    SetWidth(width);
    SetHeight(height);
}

void TLOBackImage::DrawOutline(vcl::TCanvas& canvas)
{
    const vcl::TRect& r = LogRect();
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TLOBackImage::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOBackImage*>(dest);
    if (!target)
        return;
    // The setters copy into the target's own objects, so its listener stays attached to them.
    target->SetFillColor(FFillColor.get());
    target->SetFrameColor(FFrameColor.get());
    target->SetFrameWidth(FFrameWidth);
    target->SetBlendColor(FBlendColor.get());
    target->SetBlendPicture(FBlendPicture.get());
    target->SetBlendRatio(BlendRatio());
}

const vcl::TClassInfo& TLOBackImage2004::StaticClassInfo()
{
    using T = TLOBackImage2004;
    static const vcl::TClassInfo info(std::in_place_type<T>, QStringLiteral("TLOBackImage2004"), [](auto& p) {
        p.template Object<TBackImagePicture>(QStringLiteral("FillBackImage"), &T::FillBackImage,
                                             &T::SetFillBackImage);
        p.template Object<TBackImagePicture>(QStringLiteral("FrameBackImage"), &T::FrameBackImage,
                                             &T::SetFrameBackImage);
    });
    return info;
}

// The base constructor has already made both fills, so their image data can be handed to the
// transforms here.
TLOBackImage2004::TLOBackImage2004(vcl::TComponent* owner)
    : TLOBackImage(owner), FFillBackImage(std::make_unique<TBackImagePicture>(FillColor()->ImageData())),
      FFrameBackImage(std::make_unique<TBackImagePicture>(FrameColor()->ImageData()))
{
    // Evaluated at each call, so the transforms see the end of loading without being told.
    const auto loading = [this] { return ComponentState().Contains(vcl::TComponentStateFlag::csLoading); };
    FFillBackImage->IsLoading = loading;
    FFrameBackImage->IsLoading = loading;
}

// The transforms are destroyed before the base frees the fills, so they can still put back the
// handlers of the pictures.
TLOBackImage2004::~TLOBackImage2004() = default;

void TLOBackImage2004::AssignTo(vcl::TPersistent* dest) const
{
    // The base has to copy first. It brings over pictures that are already transformed, which the
    // target's transforms take for originals; the calls below then replace those with the true
    // originals. In the other order a picture turned by 90 degrees would be turned again, to 180.
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLOBackImage2004*>(dest);
    if (!target)
        return;
    target->SetFillBackImage(FFillBackImage.get());
    target->SetFrameBackImage(FFrameBackImage.get());
}

void TLOBackImage2004::Loaded()
{
    // The base goes first because it may put the older image into the fill, and the transforms
    // start from the picture found there.
    inherited::Loaded();
    FFillBackImage->Loaded();
    FFrameBackImage->Loaded();
}

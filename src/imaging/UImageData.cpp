/*
 * Runs a source picture through clip, blur, monotone and light in that order and keeps the output
 * in FResult. An empty FResult is the sign that a rendering is due, so a change only clears it and
 * the next GetFilteredPicture does the work. Changes inside the source picture or a filter come
 * back through FListener to Notification, which adjusts the clip rectangle, drops the rendering
 * and passes one change on through FNotifier. The transparent colour has no object of its own to
 * announce it, so its setter does the last two steps itself.
 */
#include "imaging/UImageData.h"

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UUpdateScope.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/PNGImage.h"

#include <initializer_list>


const vcl::TClassInfo& TImageData::StaticClassInfo()
{
    // The table is built once, on the first call. The default given for TransparentColor has to
    // match the field's initial clNone, because a property at its default is left out when the
    // object is stored.
    static const vcl::TClassInfo info(std::in_place_type<TImageData>, QStringLiteral("TImageData"), [](auto& p) {
        p.template Object<vcl::TPicture>(QStringLiteral("Picture"), &TImageData::Picture, &TImageData::SetPicture);
        p.template Object<TClipFilter>(QStringLiteral("ClipFilter"), &TImageData::ClipFilter,
                                       &TImageData::SetClipFilter);
        p.template Object<TBlurFilter>(QStringLiteral("BlurFilter"), &TImageData::BlurFilter,
                                       &TImageData::SetBlurFilter);
        p.template Object<TLightFilter>(QStringLiteral("LightFilter"), &TImageData::LightFilter,
                                        &TImageData::SetLightFilter);
        p.template Object<TMonotoneFilter>(QStringLiteral("MonotoneFilter"), &TImageData::MonotoneFilter,
                                           &TImageData::SetMonotoneFilter);
        p.Integer(QStringLiteral("TransparentColor"), &TImageData::TransparentColor,
                  &TImageData::SetTransparentColor, &vcl::ColorIdents())
            .Default(vcl::clNone);
    });
    return info;
}

TImageData::TImageData()
    : FListener([this](vcl::TObject* sender, const vcl::TGUID& id) { Notification(sender, id); }),
      FClipFilter(std::make_unique<TClipFilter>()),
      FBlurFilter(std::make_unique<TBlurFilter>()),
      FLightFilter(std::make_unique<TLightFilter>()),
      FMonotoneFilter(std::make_unique<TMonotoneFilter>()),
      FNotifier(this),
      FPicture(std::make_unique<TPictureEx>()),
      FResult(std::make_unique<TPictureEx>())
{
    // Attached in the body, when every member the callback uses exists. FResult is left out on
    // purpose: if it were heard too, each rendering would arrive as a change and be dropped again.
    for (vcl::TObject* subject : std::initializer_list<vcl::TObject*>{
             FClipFilter.get(), FBlurFilter.get(), FLightFilter.get(), FMonotoneFilter.get(), FPicture.get()})
        FListener.Attach(vcl::Supports<IBroadcaster>(subject).Get());
}

// Defined here, where TPictureEx is complete, as its unique_ptr members need. FListener is
// declared first and so is destroyed last, after the objects it listens to.
TImageData::~TImageData() = default;

bool TImageData::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(&FNotifier, iid, out) || inherited::GetInterface(iid, out);
}

// Copies into the existing FPicture, so pointers from Picture() stay valid. The cache and the
// listeners are served by the notification FPicture sends; the filter setters below work the same
// way.
void TImageData::SetPicture(const vcl::TPicture* value)
{
    FPicture->Assign(value);
}

void TImageData::SetClipFilter(const TClipFilter* value)
{
    FClipFilter->Assign(value);
}

void TImageData::SetBlurFilter(const TBlurFilter* value)
{
    FBlurFilter->Assign(value);
}

void TImageData::SetLightFilter(const TLightFilter* value)
{
    FLightFilter->Assign(value);
}

void TImageData::SetMonotoneFilter(const TMonotoneFilter* value)
{
    FMonotoneFilter->Assign(value);
}

void TImageData::SetTransparentColor(vcl::TColor value)
{
    if (value == FTransparentColor)
        return;
    FTransparentColor = value;
    // Dropped before the announcement, so that a listener repainting at once gets a rendering with
    // the new colour.
    DropFilteredPicture();
    FNotifier.Changed();
}

void TImageData::Clear()
{
    FPicture->SetGraphic(nullptr);
}

bool TImageData::IsEmpty() const
{
    return IsPictureEmpty(FPicture.get());
}

bool TImageData::IsRasterPicture() const
{
    const vcl::TGraphic* graphic = FPicture->Graphic();
    return graphic
        && (dynamic_cast<const vcl::TBitmap*>(graphic) || dynamic_cast<const vcl::TJPEGImage*>(graphic)
            || dynamic_cast<const vcl::TPNGImage*>(graphic));
}

bool TImageData::IsTransparent() const
{
    return IsRasterPicture() && FTransparentColor != vcl::clNone;
}

// For example, 1:1 on a 200 x 100 picture gives the 100 x 100 square from x = 50 to x = 150. The
// new rectangle reaches the cache through the clip filter's own notification.
void TImageData::SetClipAspect(int width, int height)
{
    const vcl::TRect whole{0, 0, FPicture->Width(), FPicture->Height()};
    if (width == 0 || height == 0 || IsEmpty())
        FClipFilter->SetClipRect(whole);
    else
        FClipFilter->SetClipRect(CenterFitRect({0, 0, width, height}, whole));
}

TPictureEx* TImageData::GetFilteredPicture()
{
    // An empty source is not rendered, and the caller then gets the empty result. The returned
    // picture belongs to this object, and the next change empties it.
    if (!IsEmpty() && IsPictureEmpty(FResult.get()))
        RenderFilteredPicture();
    return FResult.get();
}

void TImageData::AssignTo(vcl::TPersistent* dest) const
{
    auto* target = dynamic_cast<TImageData*>(dest);
    if (!target) {
        inherited::AssignTo(dest);
        return;
    }
    // The order matters. Assigning the picture may reset the target's clip rectangle, so the clip
    // filter follows it. Each of these setters can drop the target's rendering, so the finished
    // one is copied last.
    WithinUpdate(target->FNotifier, [&] {
        target->SetPicture(FPicture.get());
        target->SetClipFilter(FClipFilter.get());
        target->SetBlurFilter(FBlurFilter.get());
        target->SetLightFilter(FLightFilter.get());
        target->SetMonotoneFilter(FMonotoneFilter.get());
        target->SetTransparentColor(FTransparentColor);
        target->FResult->Assign(FResult.get());
    });
}

void TImageData::Notification(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id != NID_Changed)
        return;
    WithinUpdate(FNotifier, [&] {
        // An emptied clip rectangle is replaced by the whole picture. That sets the filter again
        // and re-enters this method, but the nesting ends because SetClipRect ignores a rectangle
        // equal to the current one.
        if (sender == FPicture.get())
            SourceChanged();
        else if (sender == FClipFilter.get() && vcl::IsRectEmpty(FClipFilter->ClipRect()))
            SetClipAspect(0, 0);
        DropFilteredPicture();
        FNotifier.Changed();
    });
}

void TImageData::SourceChanged()
{
    const int32_t width = FPicture->Width();
    const int32_t height = FPicture->Height();
    if (width != FLastWidth && height != FLastHeight) {
        SetClipAspect(0, 0);
        FNotifier.Broadcast(this, ImageDataPictureResized);
    }
    // The remembered size starts at 0 x 0, so the first picture with a width and a height counts
    // as resized.
    FLastWidth = width;
    FLastHeight = height;
    // Has the JPEG decoded now, before the listeners are told of the new picture.
    if (dynamic_cast<vcl::TJPEGImage*>(FPicture->Graphic()))
        static_cast<vcl::TJPEGImage*>(FPicture->GetSafetyJPEG())->DIBNeeded();
    FNotifier.Broadcast(this, ImageDataPictureChanged);
}

void TImageData::DropFilteredPicture()
{
    FResult->SetGraphic(nullptr);
}

void TImageData::RenderFilteredPicture()
{
    TPictureEx working;
    // The chain works on a copy, so the source picture keeps its pixels.
    working.Assign(FPicture.get());
    const vcl::TGraphic* source = FPicture->Graphic();
    if (dynamic_cast<const vcl::TBitmap*>(source) && !dynamic_cast<const TSafetyBitmap*>(source))
        working.GetSafetyBitmap()->Assign(source);
    vcl::TBitmap mask;
    vcl::TRect rect;

    const bool transparent = IsTransparent();
    // Filling with the transparent colour makes the area outside the source transparent along with
    // the matching pixels inside. These two setters send no notification, so setting them here
    // does not drop the result being built.
    FClipFilter->SetFillColor(transparent ? FTransparentColor : vcl::clWhite);
    FClipFilter->SetFillOutside(transparent);
    FClipFilter->Execute(working, *FResult, rect);
    working.Assign(FResult.get());

    // The mask is taken after clipping, when the size is final, and before the effects, which may
    // shift pixels away from the exact transparent colour.
    if (transparent) {
        SetPictureTransparent(&working, FTransparentColor, true);
        if (auto* bitmap = dynamic_cast<TSafetyBitmap*>(working.Graphic()))
            bitmap->GetMask(&mask);
    }
    // Each step reads working and writes FResult, then copies the output back as the next step's
    // input. A graphic the filter cannot take skips the step, and FResult keeps the previous
    // output.
    for (TGREFilter* filter : std::initializer_list<TGREFilter*>{FBlurFilter.get(), FMonotoneFilter.get()}) {
        if (filter->CanFilter(working)) {
            filter->Execute(working, *FResult, rect);
            working.Assign(FResult.get());
        }
    }
    // Last in the chain, so nothing is copied back to working.
    if (FLightFilter->CanFilter(working))
        FLightFilter->Execute(working, *FResult, rect);

    // The mask is filled only in the transparent case above. Putting it back restores the
    // transparent area as it was before the effects changed the colours.
    if (!mask.Empty()) {
        SetPictureTransparent(FResult.get(), FTransparentColor, true);
        if (auto* bitmap = dynamic_cast<TSafetyBitmap*>(FResult->Graphic()))
            bitmap->SetMask(&mask);
    }
}

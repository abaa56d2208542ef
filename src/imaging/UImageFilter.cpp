/*
 * Implements the settings, the notifications and the rendering of the filters. A setter ignores an
 * equal value and otherwise stores it and calls Changed, while Assign wraps the whole copy in one
 * update. Clipping draws the source, shifted, onto a prefilled bitmap. The effect filters share
 * one Execute, which asks the subclass's CreateEffector for an effect set up from the current
 * values and copies the picture through when there is none. Source and destination are separate
 * pictures, so a caller chaining filters has to carry the output over to the next input.
 */
#include "imaging/UImageFilter.h"

#include "imaging/UGREffector.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UUpdateScope.h"

#include "platform/core/Filer.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Picture.h"

// Published tables -----------------------------------------------------------

VCL_DEFINE_CLASS(TImageFilter, "TImageFilter")
VCL_DEFINE_CLASS(TClipFilter, "TClipFilter")
VCL_DEFINE_CLASS(TGREFilter, "TGREFilter")

const vcl::TClassInfo& TBlurFilter::StaticClassInfo()
{
    // The stored default has to equal the field's initial value of 0, since a count at its default
    // is not written and a reader then keeps the initial value.
    static const vcl::TClassInfo info(std::in_place_type<TBlurFilter>, QStringLiteral("TBlurFilter"), [](auto& p) {
        p.Integer(QStringLiteral("BlurCount"), &TBlurFilter::BlurCount, &TBlurFilter::SetBlurCount).Default(0);
    });
    return info;
}

const vcl::TClassInfo& TLightFilter::StaticClassInfo()
{
    // Both defaults match the initial 0 of their fields, so an untouched filter stores neither.
    static const vcl::TClassInfo info(std::in_place_type<TLightFilter>, QStringLiteral("TLightFilter"), [](auto& p) {
        p.Integer(QStringLiteral("Brightness"), &TLightFilter::Brightness, &TLightFilter::SetBrightness).Default(0);
        p.Integer(QStringLiteral("Contrast"), &TLightFilter::Contrast, &TLightFilter::SetContrast).Default(0);
    });
    return info;
}

const vcl::TClassInfo& TMonotoneFilter::StaticClassInfo()
{
    static const vcl::TClassInfo info(
        std::in_place_type<TMonotoneFilter>, QStringLiteral("TMonotoneFilter"), [](auto& p) {
            // The colour identifiers let the value be stored by name. The default clNone matches
            // the initial value and means no tint.
            p.Integer(QStringLiteral("RefColor"), &TMonotoneFilter::RefColor, &TMonotoneFilter::SetRefColor,
                      &vcl::ColorIdents())
                .Default(vcl::clNone);
        });
    return info;
}

// TImageFilter ---------------------------------------------------------------

TImageFilter::TImageFilter() : FNotifier(this) {}

bool TImageFilter::GetInterface(const vcl::TGUID& iid, void** out)
{
    // The notifier answers for the broadcaster interface, which is how an owner attaches its
    // listener to a filter. Other interfaces are left to the base class.
    return vcl::AnswerInterfaces<IBroadcaster>(&FNotifier, iid, out) || inherited::GetInterface(iid, out);
}

void TImageFilter::Assign(const vcl::TPersistent* source)
{
    // The copy ends in the setters of this filter, each of which may call Changed. The update
    // around them merges those calls, for instance when both brightness and contrast differ.
    WithinUpdate(FNotifier, [&] { inherited::Assign(source); });
}

// Overrides the base behaviour of raising a conversion error. The subclasses come here when the
// destination is not of their own class.
void TImageFilter::AssignTo(vcl::TPersistent*) const {}

// TClipFilter ----------------------------------------------------------------

void TClipFilter::SetClipRect(const vcl::TRect& value)
{
    // Besides saving a notification, this check ends the recursion when a listener sets the
    // rectangle again from inside the change it is being told about.
    if (value == FClipRect)
        return;
    FClipRect = value;
    Changed();
}

bool TClipFilter::CanFilter(const vcl::TPicture&) const
{
    return true;
}

void TClipFilter::Execute(const vcl::TPicture& source, vcl::TPicture& dest, vcl::TRect& rect)
{
    rect = {0, 0, source.Width(), source.Height()};
    // An empty rectangle stands for the whole source.
    const vcl::TRect clip = vcl::IsRectEmpty(FClipRect) ? rect : FClipRect;
    // With nothing to cut or fill, the graphic is passed on as it is, so it keeps its own class
    // instead of becoming a bitmap.
    if (!FFillOutside && clip == rect) {
        dest.Assign(&source);
        return;
    }
    TSafetyBitmap bitmap;
    // A bitmap source hands on its pixel format and palette. The palette is duplicated because
    // each bitmap owns and frees its own handle. Other graphics are drawn in 24 bits.
    if (const auto* sourceBitmap = dynamic_cast<const vcl::TBitmap*>(source.Graphic())) {
        bitmap.SetPixelFormat(sourceBitmap->PixelFormat());
        if (sourceBitmap->Palette())
            bitmap.SetPalette(vcl::CopyPalette(sourceBitmap->Palette()));
    } else {
        bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    }
    bitmap.SetSize(clip.Right - clip.Left, clip.Bottom - clip.Top);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(FFillColor);
    // The whole bitmap is filled first, so whatever the source does not cover keeps the fill
    // colour.
    canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    // The target has the source's own size, so this shifts without scaling. With an 80 x 50 source
    // and the clip {-10, 0, 90, 50}, the bitmap is 100 x 50 and the source lands at {10, 0, 90,
    // 50}, which leaves ten filled columns on either side.
    if (source.Graphic())
        canvas.StretchDraw({-clip.Left, -clip.Top, source.Width() - clip.Left, source.Height() - clip.Top},
                           source.Graphic());
    dest.SetGraphic(&bitmap);
    rect = {0, 0, dest.Width(), dest.Height()};
}

bool TClipFilter::IsEffective(const vcl::TPicture& picture) const
{
    if (!vcl::IsRectEmpty(FClipRect) && FClipRect != vcl::TRect{0, 0, picture.Width(), picture.Height()})
        return true;
    // With the rectangle covering the whole picture, only the kind of graphic decides: a safety
    // bitmap already meets the request for a filled bitmap.
    return FFillOutside && !dynamic_cast<const TSafetyBitmap*>(picture.Graphic());
}

void TClipFilter::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("ClipRect"),
        [this](vcl::TReader& reader) {
            reader.ReadListBegin();
            // The values are read in the order they are written below. They are gathered in a
            // local first, so a read that raises leaves the current rectangle alone.
            vcl::TRect rect;
            rect.Left = reader.ReadInteger();
            rect.Top = reader.ReadInteger();
            rect.Right = reader.ReadInteger();
            rect.Bottom = reader.ReadInteger();
            reader.ReadListEnd();
            FClipRect = rect;
        },
        [this](vcl::TWriter& writer) {
            writer.WriteListBegin();
            writer.WriteInteger(FClipRect.Left);
            writer.WriteInteger(FClipRect.Top);
            writer.WriteInteger(FClipRect.Right);
            writer.WriteInteger(FClipRect.Bottom);
            writer.WriteListEnd();
        },
        !vcl::IsRectEmpty(FClipRect));
}

void TClipFilter::AssignTo(vcl::TPersistent* dest) const
{
    // Only the rectangle is copied. The fill settings are not part of the filter's stored state,
    // and the image data sets them anew before each rendering.
    if (auto* target = dynamic_cast<TClipFilter*>(dest))
        target->SetClipRect(FClipRect);
    else
        inherited::AssignTo(dest);
}

// Effect filters -------------------------------------------------------------

bool TGREFilter::CanFilter(const vcl::TPicture& picture) const
{
    const vcl::TGraphic* graphic = picture.Graphic();
    // A picture without a graphic is refused too, as the cast of a null pointer gives null.
    return dynamic_cast<const vcl::TBitmap*>(graphic) || dynamic_cast<const vcl::TJPEGImage*>(graphic);
}

void TGREFilter::Execute(const vcl::TPicture& source, vcl::TPicture& dest, vcl::TRect& rect)
{
    const std::unique_ptr<TGREffector> effect = CreateEffector();
    if (!effect) {
        dest.Assign(&source);
    } else {
        // Conversion to 24 bits happens on this copy, so the effect meets one pixel format and the
        // source stays as it was. The effect only borrows input and output, which live until the
        // end of this block.
        TSafetyBitmap input;
        input.Assign(source.Graphic());
        input.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        TSafetyBitmap output;
        effect->Source = &input;
        effect->Dest = &output;
        effect->Rect = {0, 0, input.Width(), input.Height()};
        effect->Execute();
        dest.SetGraphic(&output);
    }
    rect = {0, 0, dest.Width(), dest.Height()};
}

bool TBlurFilter::IsEffective(const vcl::TPicture&) const
{
    // Has to agree with CreateEffector, which returns null for exactly this value, 0.
    return FBlurCount != 0;
}

std::unique_ptr<TGREffector> TBlurFilter::CreateEffector() const
{
    // A count of 3 gives a blur of radius 3, and -3 gives an unsharp mask of amount 3.0. The cast
    // to double comes before the negation, so even the lowest int32_t value does not overflow.
    if (FBlurCount > 0) {
        auto blur = std::make_unique<TGREffectBlur>();
        blur->Radius = FBlurCount;
        return blur;
    }
    if (FBlurCount < 0) {
        auto sharpen = std::make_unique<TGREffectUnsharpMask>();
        sharpen->Amount = -static_cast<double>(FBlurCount);
        return sharpen;
    }
    return nullptr;
}

bool TLightFilter::IsEffective(const vcl::TPicture&) const
{
    return FBrightness != 0 || FContrast != 0;
}

std::unique_ptr<TGREffector> TLightFilter::CreateEffector() const
{
    // One setting other than 0 is enough for an effect, and the other is then passed on as 0.
    if (FBrightness == 0 && FContrast == 0)
        return nullptr;
    auto light = std::make_unique<TGREffectBrightnessContrast>();
    light->Brightness = FBrightness;
    light->Contrast = FContrast;
    return light;
}

bool TMonotoneFilter::IsEffective(const vcl::TPicture&) const
{
    return FRefColor != vcl::clNone;
}

std::unique_ptr<TGREffector> TMonotoneFilter::CreateEffector() const
{
    // clNone is a marker and not a colour to tint with, so it must not reach the effect.
    if (FRefColor == vcl::clNone)
        return nullptr;
    auto monotone = std::make_unique<TGREffectMonoTone>();
    monotone->RefColor = FRefColor;
    return monotone;
}

void TBlurFilter::SetBlurCount(int32_t value)
{
    if (value == FBlurCount)
        return;
    FBlurCount = value;
    Changed();
}

void TBlurFilter::AssignTo(vcl::TPersistent* dest) const
{
    if (auto* target = dynamic_cast<TBlurFilter*>(dest))
        target->SetBlurCount(FBlurCount);
    else
        inherited::AssignTo(dest);
}

void TLightFilter::SetBrightness(int32_t value)
{
    if (value == FBrightness)
        return;
    FBrightness = value;
    Changed();
}

void TLightFilter::SetContrast(int32_t value)
{
    if (value == FContrast)
        return;
    FContrast = value;
    Changed();
}

void TLightFilter::AssignTo(vcl::TPersistent* dest) const
{
    if (auto* target = dynamic_cast<TLightFilter*>(dest)) {
        // Two setters mean up to two changes. They reach listeners as one because Assign on the
        // target holds an update open around this call.
        target->SetBrightness(FBrightness);
        target->SetContrast(FContrast);
    } else {
        inherited::AssignTo(dest);
    }
}

void TMonotoneFilter::SetRefColor(vcl::TColor value)
{
    if (value == FRefColor)
        return;
    FRefColor = value;
    Changed();
}

void TMonotoneFilter::AssignTo(vcl::TPersistent* dest) const
{
    // Going through the setter keeps the target silent when its tint is already the same.
    if (auto* target = dynamic_cast<TMonotoneFilter*>(dest))
        target->SetRefColor(FRefColor);
    else
        inherited::AssignTo(dest);
}

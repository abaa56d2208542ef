/*
 * Holds the description of an area fill (a solid colour with a brush style, a bitmap that is
 * stretched or tiled, or a gradation) and paints it into a rectangle. Setters ignore equal values
 * and otherwise call Changed; changes inside the image data and the gradation colours reach the
 * same method through a listener. Painting goes by the effective kind from Kind, not by the stored
 * field. PaintEx and PaintSample hold a canvas state guard while the drawing methods below them
 * change brush and copy mode freely.
 */
#include "imaging/UColorFill.h"

#include "imaging/UCanvas.h"
#include "imaging/UDeviceColor.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UUpdateScope.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// ColorToRGB with the palette-relative flag, so palette devices pick the nearest entry.
vcl::TColor ColorToPaletteRGB(vcl::TColor color)
{
    return vcl::ColorToRGB(color) | 0x02000000;
}

vcl::TRect Bounds(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

// Multiplies in 64 bits before dividing, so large sizes do not overflow on the way; the result is
// truncated. Scaled(40, 100, 200) is 20. The denominator must not be 0.
int Scaled(int value, int numerator, int denominator)
{
    return static_cast<int>(static_cast<int64_t>(value) * numerator / denominator);
}

} // namespace

const vcl::TEnumInfo& ColorSpecKindTypeInfo()
{
    static const vcl::TEnumInfo info{
        QStringLiteral("TColorSpecKind"),
        {QStringLiteral("cskSolid"), QStringLiteral("cskBitmap"), QStringLiteral("cskGradation")}};
    return info;
}

// Bitmap, GradDir and GradColor0 to GradColor7 are marked as not stored because they are views of
// values that ImageData, GradKind with GradAngle, and GradColors already hold. A Default has to
// agree with the value a new object starts with, since it stands for a value that need not be
// written.
const vcl::TClassInfo& TColorSpec::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TColorSpec>, QStringLiteral("TColorSpec"), [](auto& p) {
        p.Integer(QStringLiteral("Color"), &TColorSpec::Color, &TColorSpec::SetColor, &vcl::ColorIdents()).Default(0);
        p.Enumeration(QStringLiteral("Style"), vcl::BrushStyleTypeInfo(), &TColorSpec::Style, &TColorSpec::SetStyle)
            .Default(0);
        p.template Object<vcl::TBitmap>(QStringLiteral("Bitmap"), &TColorSpec::Bitmap, &TColorSpec::SetBitmap)
            .Stored(false);
        p.Boolean(QStringLiteral("Tile"), &TColorSpec::Tile, &TColorSpec::SetTile).Default(0);
        p.Enumeration(QStringLiteral("Kind"), ColorSpecKindTypeInfo(), &TColorSpec::Kind, &TColorSpec::SetKind)
            .Default(0);
        p.Boolean(QStringLiteral("TileShift"), &TColorSpec::TileShift, &TColorSpec::SetTileShift).Default(0);
        p.template Object<TImageData>(QStringLiteral("ImageData"), &TColorSpec::ImageData,
                                      &TColorSpec::SetImageData);
        p.Integer(QStringLiteral("GradAngle"), &TColorSpec::GradAngle, &TColorSpec::SetGradAngle).Default(270);
        p.Enumeration(QStringLiteral("GradKind"), GradationKindTypeInfo(), &TColorSpec::GradKind,
                      &TColorSpec::SetGradKind)
            .Default(0);
        p.template Object<TGradationColors>(QStringLiteral("GradColors"), &TColorSpec::GradColors,
                                            &TColorSpec::SetGradColors);
        p.Event(QStringLiteral("OnChange"), &TColorSpec::OnChange);
        p.Enumeration(QStringLiteral("GradDir"), GradationDirTypeInfo(), &TColorSpec::GradDir,
                      &TColorSpec::SetGradDir)
            .Stored(false);
        p.Integer(QStringLiteral("GradColNum"), &TColorSpec::GradColNum, &TColorSpec::SetGradColNum).Stored(false);
        for (int index = 0; index < 8; ++index) {
            p.Integer(
                 QStringLiteral("GradColor%1").arg(index),
                 [index](const TColorSpec& fill) { return fill.GradColor(index); },
                 [index](TColorSpec& fill, vcl::TColor value) { fill.SetGradColor(index, value); },
                 &vcl::ColorIdents())
                .Stored(false);
        }
    });
    return info;
}

// The listener is attached in the body, once both parts exist. OnChange is looked up at each
// notification, so it can be assigned or cleared at any time, and its sender is this object, not
// the notifier.
TColorSpec::TColorSpec()
    : FNotifier(this),
      FListener([this](vcl::TObject* sender, const vcl::TGUID& id) { Notification(sender, id); }),
      FImageData(std::make_unique<TImageData>()),
      FGradColors(std::make_unique<TGradationColors>())
{
    FNotifier.OnChange = [this](vcl::TObject*) {
        if (OnChange)
            OnChange(this);
    };
    FListener.Attach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
    FListener.Attach(vcl::Supports<IBroadcaster>(FGradColors.get()).Get());
}

TColorSpec::~TColorSpec() = default;

// Hands out the notifier's IBroadcaster, so whoever listens to this fill is attached to FNotifier;
// other interfaces are left to the base class.
bool TColorSpec::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(&FNotifier, iid, out) || inherited::GetInterface(iid, out);
}

// A bitmap fill without an image acts as a solid one, so it is painted with FColor and FStyle.
// FKind is left alone, and the bitmap kind takes effect as soon as an image is there.
TColorSpecKind TColorSpec::Kind() const
{
    if (FKind == TColorSpecKind::cskBitmap && FImageData->IsEmpty())
        return TColorSpecKind::cskSolid;
    return FKind;
}

void TColorSpec::SetKind(TColorSpecKind value)
{
    if (value == Kind())
        return;
    FKind = value;
    Changed();
}

void TColorSpec::SetColor(vcl::TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    Changed();
}

void TColorSpec::SetStyle(vcl::TBrushStyle value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    Changed();
}

void TColorSpec::SetTile(bool value)
{
    if (value == FTile)
        return;
    FTile = value;
    Changed();
}

void TColorSpec::SetTileShift(bool value)
{
    if (value == FTileShift)
        return;
    FTileShift = value;
    Changed();
}

// Copies into the owned object and does not replace it, so the listener stays attached. Changed is
// not called here, as the report comes through Notification.
void TColorSpec::SetImageData(const TImageData* value)
{
    FImageData->Assign(value);
}

// Null when the picture's safety bitmap is not a vcl::TBitmap.
vcl::TBitmap* TColorSpec::Bitmap() const
{
    return dynamic_cast<vcl::TBitmap*>(FImageData->Picture()->GetSafetyBitmap());
}

void TColorSpec::SetBitmap(const vcl::TBitmap* value)
{
    // Nothing over nothing is no change. An empty value over an existing image does go on to the
    // picture.
    if (FImageData->IsEmpty() && (!value || value->Empty()))
        return;
    FImageData->Picture()->SetGraphic(value);
}

void TColorSpec::SetGradKind(rgGradationKind value)
{
    if (value == FGradKind)
        return;
    FGradKind = value;
    Changed();
}

void TColorSpec::SetGradAngle(int32_t value)
{
    if (value == FGradAngle)
        return;
    FGradAngle = value;
    Changed();
}

void TColorSpec::SetGradColors(const TGradationColors* value)
{
    FGradColors->Assign(value);
}

// The direction has no field of its own; it is worked out from kind and angle at each call, so it
// follows either setter.
rgGradationDir TColorSpec::GradDir() const
{
    return GradDirFromKindAngle(FGradKind, FGradAngle);
}

void TColorSpec::SetGradDir(rgGradationDir value)
{
    // Kind and angle together encode the direction, so both are set within one update of the
    // notifier. The angle is set for the two rim directions as well.
    WithinUpdate(FNotifier, [&] {
        if (value == rgGradationDir::rgdCenterToRim)
            SetGradKind(rgGradationKind::rgkBoxToRim);
        else if (value == rgGradationDir::rgdRimToCenter)
            SetGradKind(rgGradationKind::rgkBoxToCenter);
        else
            SetGradKind(rgGradationKind::rgkSimple);
        SetGradAngle(GradAngleFromDir(value));
    });
}

// An index outside the present colours is ignored and does not enlarge the list: with three
// colours, setting GradColor3 to GradColor7 has no effect.
void TColorSpec::SetGradColor(int index, vcl::TColor value)
{
    if (index >= 0 && index < FGradColors->GetCount())
        FGradColors->SetColor(index, value);
}

// A source of another class is left to the base class. All setters run within one update of the
// notifier.
void TColorSpec::Assign(const vcl::TPersistent* source)
{
    const auto* fill = dynamic_cast<const TColorSpec*>(source);
    if (!fill) {
        inherited::Assign(source);
        return;
    }
    WithinUpdate(FNotifier, [&] {
        SetKind(fill->FKind);
        SetColor(fill->FColor);
        SetStyle(fill->FStyle);
        FImageData->Assign(fill->FImageData.get());
        SetTile(fill->FTile);
        SetTileShift(fill->FTileShift);
        // Gradation settings are taken over only when this fill has become a gradation; otherwise
        // it keeps its own angle, kind and colours.
        if (Kind() == TColorSpecKind::cskGradation) {
            SetGradAngle(fill->FGradAngle);
            SetGradKind(fill->FGradKind);
            FGradColors->Assign(fill->FGradColors.get());
        }
    });
}

// True when the device can show the fill's colour exactly. System colours are resolved to RGB
// first, since the device's answer is an RGB value to compare with. Hatched styles, gradations and
// bitmap fills that have an image are never pure.
bool TColorSpec::IsPureColor(vcl::TCanvas& canvas) const
{
    if (Kind() != TColorSpecKind::cskSolid || FStyle != vcl::TBrushStyle::bsSolid)
        return false;
    const vcl::TColor color = vcl::ColorToRGB(FColor);
    return NearestDeviceColor(canvas.Handle(), color) == color;
}

// The guard must live until DoPaint returns, because DoPaint leaves its colour and style in the
// canvas's brush. The DC's own state is not saved.
void TColorSpec::PaintEx(vcl::TCanvas& canvas, const vcl::TRect& rect, bool invert)
{
    const vcl::TIntf<vcl::IUnknown> saved = SaveCanvasState(canvas, false);
    DoPaint(canvas, rect, invert);
}

// The check pattern goes down first and shows wherever the fill leaves pixels untouched. Tiled
// images take the reduced preview, so that the repetition can be seen in a small sample.
void TColorSpec::PaintSample(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    const vcl::TIntf<vcl::IUnknown> saved = SaveCanvasState(canvas, false);
    PaintCheckBackground(canvas, rect);
    if (FTile && Kind() == TColorSpecKind::cskBitmap && !FImageData->IsEmpty())
        PaintPreviewTiled(canvas, rect);
    else
        Paint(canvas, rect);
}

// Senders are compared by address, so only this object's own two parts count.
void TColorSpec::Notification(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (id == NID_Changed && (sender == FImageData.get() || sender == FGradColors.get()))
        Changed();
}

// With invert the fill is combined with the canvas by XOR, so painting a solid or bitmap fill a
// second time brings back the old pixels: FF xor 0F is F0, and F0 xor 0F is FF again.
void TColorSpec::DoPaint(vcl::TCanvas& canvas, const vcl::TRect& rect, bool invert)
{
    const TColorSpecKind kind = Kind();
    vcl::TGraphic* picture = nullptr;
    if (kind == TColorSpecKind::cskBitmap) {
        // The filtered picture is checked by itself, as Kind has looked only at the image data.
        // Returning here is fine because the copy mode has not been touched yet.
        picture = FImageData->GetFilteredPicture()->Graphic();
        if (!picture || picture->Empty())
            return;
    }
    const auto restoreCopyMode =
        qScopeGuard([&canvas, copyMode = canvas.CopyMode()] { canvas.SetCopyMode(copyMode); });
    if (invert)
        canvas.SetCopyMode(vcl::cmSrcInvert);
    switch (kind) {
    case TColorSpecKind::cskGradation: {
        const TColorArray colors = FGradColors->BuildColorArray();
        if (!colors.empty())
            PaintGradation(canvas, rect, colors, static_cast<int>(colors.size()), FGradKind, FGradAngle, invert);
        break;
    }
    case TColorSpecKind::cskBitmap:
        if (FTile)
            PaintTiled(canvas, rect, *picture);
        else
            canvas.StretchDraw(rect, picture);
        break;
    case TColorSpecKind::cskSolid:
        // The colour first: a brush turns a clear style solid when given a colour.
        canvas.Brush()->SetColor(ColorToPaletteRGB(FColor));
        canvas.Brush()->SetStyle(FStyle);
        if (invert) {
            // PatBlt works directly on the DC and uses the brush selected there, so the canvas has
            // to select its brush first; FillRect below needs no such step.
            canvas.RequiredState({vcl::TCanvasState::csHandleValid, vcl::TCanvasState::csBrushValid});
            vcl::PatBlt(canvas.Handle(), rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                        vcl::PATINVERT);
        } else {
            canvas.FillRect(rect);
        }
        break;
    }
}

void TColorSpec::PaintTiled(vcl::TCanvas& canvas, const vcl::TRect& rect, vcl::TGraphic& graphic) const
{
    const int width = graphic.Width();
    const int height = graphic.Height();
    // A size of 0 would keep the loops below from advancing.
    if (width <= 0 || height <= 0)
        return;
    int row = 0;
    for (int y = rect.Top; y < rect.Bottom; y += height, ++row) {
        // With TileShift, odd rows start half a tile further left, rounded up, so that no gap
        // opens at the left edge: a width of 5 gives a shift of 3, a width of 8 gives 4.
        const int first = FTileShift && row % 2 == 1 ? rect.Left - (width + 1) / 2 : rect.Left;
        for (int x = first; x < rect.Right; x += width)
            canvas.StretchDraw(Bounds(x, y, width, height), &graphic);
    }
}

// Paints white, then grey cells of 8 by 8 over half of it, moved by 8 in odd rows and cut at the
// right and bottom edges. In a 20 x 10 rectangle the first row has grey at 0-8 and 16-20, the
// second at 8-16. Leaves the brush changed, so the caller must restore it.
void TColorSpec::PaintCheckBackground(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(rect);
    canvas.Brush()->SetColor(0x808080);
    int row = 0;
    for (int y = rect.Top; y < rect.Bottom; y += 8, ++row) {
        for (int x = rect.Left + 8 * (row % 2); x < rect.Right; x += 16)
            canvas.FillRect({x, y, std::min(x + 8, rect.Right), std::min(y + 8, rect.Bottom)});
    }
}

// Paints the tiled fill with the image reduced so that its longer side takes two fifths of the
// rectangle. A 200 x 100 image in a rectangle 100 wide becomes a 40 x 20 tile, two and a half of
// them across. The image must not be empty, as its size serves as divisor.
void TColorSpec::PaintPreviewTiled(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    vcl::TGraphic* source = FImageData->Picture()->Graphic();
    const int width = source->Width();
    const int height = source->Height();
    int tileWidth, tileHeight;
    if (height < width) {
        tileWidth = (rect.Right - rect.Left) * 2 / 5;
        tileHeight = Scaled(tileWidth, height, width);
    } else {
        tileHeight = (rect.Bottom - rect.Top) * 2 / 5;
        tileWidth = Scaled(tileHeight, width, height);
    }
    // A very narrow image can shrink to nothing: 1000 x 1 at a tile width of 40 gives height 0.
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    const vcl::TRect clip = FImageData->ClipFilter()->ClipRect();
    // One ratio serves both axes because the tile keeps the image's proportions. At 40 for 200, a
    // clip edge at 100 moves to 20.
    const vcl::TRect scaledClip{Scaled(clip.Left, tileWidth, width), Scaled(clip.Top, tileWidth, width),
                                Scaled(clip.Right, tileWidth, width), Scaled(clip.Bottom, tileWidth, width)};

    TSafetyBitmap reduced;
    reduced.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    reduced.SetSize(tileWidth, tileHeight);
    reduced.Canvas()->StretchDraw({0, 0, tileWidth, tileHeight}, source);

    // A separate fill carries the reduced image, so this one keeps its image and reports no
    // change. It is declared after the reduced bitmap and therefore destroyed before it.
    TColorSpec preview;
    preview.Assign(this);
    preview.FImageData->Clear();
    preview.FImageData->Picture()->SetGraphic(&reduced);
    preview.FImageData->ClipFilter()->SetClipRect(scaledClip);
    preview.Paint(canvas, rect);
}

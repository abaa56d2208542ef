/*
 * Draws a string from glyph pictures, directly when upright and through a cached bitmap when
 * turned. For any angle but 0, Paint has Render draw the text at frame size, rotate it and keep
 * the result, which is then stretched into the enclosing bounds. Changes of text, alignment, angle
 * or font pass through Changed, which empties the cache. A new frame empties it as well, and also
 * sets the glyph height and the centre of rotation. The font reports its changes by broadcast, so
 * the object listens to it from constructor to destructor.
 */
#include "document/objects/ULODecoString.h"

#include "document/objects/ULOImageGeometry.h"
#include "document/text/UTextUtil.h"

#include "imaging/URotateImage.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UStroke.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "platform/graphics/Canvas.h"

namespace {

// The colour of the rendering's background, transparent in the cache.
constexpr vcl::TColor RenderBackColor = 0xF0F0F0;
constexpr int AdjustedGlyphHeight = 100;

} // namespace

const vcl::TClassInfo& TLODecoString::StaticClassInfo()
{
    using T = TLODecoString;
    static const vcl::TClassInfo info(std::in_place_type<TLODecoString>, QStringLiteral("TLODecoString"),
                                      [](auto& p) {
        p.String(QStringLiteral("Text"), &T::Text, &T::SetText);
        p.Integer(QStringLiteral("FontNo"), &T::FontNo, &T::SetFontNo);
        p.Integer(QStringLiteral("Align"), &T::Align, &T::SetAlign).Default(0);
        p.Integer(QStringLiteral("Angle"), &T::Angle, &T::SetAngle);
    });
    return info;
}

TLODecoString::TLODecoString(vcl::TComponent* owner)
    : TLORectBase(owner), FImageFont(std::make_unique<TImageFont>()), FCache(std::make_unique<TPictureEx>()),
      FRotator(std::make_unique<TRotator>())
{
    // Set before the listener attaches, so this first change does not come back through
    // HandleBroadcast.
    FImageFont->SetFontNo(1);
    Listener().Attach(vcl::Supports<IBroadcaster>(FImageFont.get()).Get());
}

TLODecoString::~TLODecoString()
{
    Listener().Detach(vcl::Supports<IBroadcaster>(FImageFont.get()).Get());
}

bool TLODecoString::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDORotate, IDOAlign>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLODecoString::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLODecoString*>(dest);
    if (!target)
        return;
    target->SetText(FText);
    // Copied into the target's own font object, which keeps the target's listener attached to it.
    target->FImageFont->Assign(FImageFont.get());
    target->SetAngle(Angle());
    target->SetAlign(FAlign);
}

void TLODecoString::Loaded()
{
    inherited::Loaded();
    FImageFont->Preload();
}

void TLODecoString::Changed()
{
    DropCache();
    NotifyChange();
    Invalidate();
}

void TLODecoString::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    Changed();
}

void TLODecoString::SetAlign(int value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    Changed();
}

void TLODecoString::SetAngle(int value)
{
    if (value == Angle())
        return;
    // Adding 360 first brings values from -360 upwards into 0 to 359: -90 becomes 270 and 450
    // becomes 90.
    FRotator->SetAngle((value + 360) % 360);
    Changed();
    // The enclosing bounds depend on the angle, so they are updated only once it is stored.
    UpdateBounds();
}

void TLODecoString::HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id)
{
    inherited::HandleBroadcast(sender, id);
    if (sender == FImageFont.get() && id == NID_Changed)
        Changed();
}

void TLODecoString::DropCache()
{
    FCache->Assign(nullptr);
}

void TLODecoString::GetEncloseBounds(vcl::TRect& rect)
{
    rect = TurnedRectBounds(*FRotator, LogRect());
}

bool TLODecoString::HitTest(const vcl::TPoint& logPoint)
{
    TRotator back;
    // The point is turned by the opposite angle so that the base class can test it against the
    // upright frame; a separate rotator leaves FRotator as it is.
    back.SetAngle(-Angle());
    back.Center = RectCenter(LogRect());
    vcl::TPoint point = logPoint;
    back.TransformPoint(point);
    return inherited::HitTest(point);
}

void TLODecoString::DrawOutline(vcl::TCanvas& canvas)
{
    TStroke stroke;
    GetTurnedRectStroke(*FRotator, LogRect(), LogRect(), stroke);
    stroke.Draw(canvas);
}

void TLODecoString::SetEncloseSize(int width, int height)
{
    SetTurnedEncloseSize(*this, *FRotator, width, height);
}

void TLODecoString::SetLogRect(const vcl::TRect& r)
{
    inherited::SetLogRect(r);
    // The base class must have stored the new frame by now, since the height and the centre are
    // both read from it. The centre in turn has to be set before UpdateBounds, because the turned
    // bounds are computed with this rotator.
    FImageFont->SetHeight(GetHeight());
    FRotator->Center = RectCenter(LogRect());
    DropCache();
    UpdateBounds();
}

void TLODecoString::AdjustSizeToText()
{
    // The height comes first because the extent is measured with the current glyph height;
    // SetLogRect then sets the height again from the measured extent.
    FImageFont->SetHeight(AdjustedGlyphHeight);
    const vcl::TSize extent = FImageFont->TextExtent(FText);
    SetLogRect(vcl::TRect{0, 0, extent.cx, extent.cy});
}

void TLODecoString::DrawText(vcl::TCanvas& canvas, const vcl::TRect& r)
{
    const std::vector<QStringView> chars = SplitChars(FText);
    UTextUtil::TIntArray widths;
    widths.reserve(chars.size());
    for (const QStringView ch : chars)
        widths.push_back(FImageFont->GetCharSize(ch).cx);
    // One entry for each character, counted from the left edge of r.
    UTextUtil::TIntArray positions;
    vcl::TRect extent = r;
    AlignPositions(positions, widths, RectWidth(r), FAlign, 0, extent);
    for (size_t i = 0; i < chars.size(); ++i)
        FImageFont->DrawChar(canvas, r.Left + positions[i], chars[i], r.Top);
}

void TLODecoString::Render()
{
    if (!IsPictureEmpty(FCache.get()))
        return;
    const int width = GetWidth();
    const int height = GetHeight();
    if (width <= 0 || height <= 0)
        return;
    TSafetyBitmap rendering;
    rendering.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    rendering.SetSize(width, height);
    vcl::TCanvas& canvas = *rendering.Canvas();
    canvas.Brush()->SetColor(RenderBackColor);
    // The fill and the transparent colour set below must be the same constant, or the background
    // would show around the glyphs.
    canvas.FillRect(vcl::TRect{0, 0, width, height});
    DrawText(canvas, vcl::TRect{0, 0, width, height});
    rendering.SetTransparentColor(RenderBackColor);
    rendering.SetTransparent(true);
    auto& target = static_cast<TSafetyBitmap&>(*FCache->GetSafetyBitmap());
    // Paint does not call Render at angle 0, but a direct caller can, and then gets the upright
    // text in the cache.
    if (Angle() == 0)
        target.Assign(&rendering);
    else
        RotateImage(rendering, target, Angle(), vcl::TPoint{width, height});
}

void TLODecoString::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    if (Angle() == 0) {
        DrawText(canvas, LogRect());
        return;
    }
    Render();
    // Render leaves the cache empty when the frame has no width or height.
    if (IsPictureEmpty(FCache.get()))
        return;
    vcl::TRect bounds;
    GetEncloseBounds(bounds);
    canvas.StretchDraw(bounds, FCache->Graphic());
}

/*
 * Implements a button that paints itself from its state and keeps the other buttons of its group
 * in step. Mouse events set FPressed, a click toggles FDown through SetDown, and entering and
 * leaving set FMouseInControl; State reduces the first two and the enabled flag to one value at
 * paint time. There is no group object: members are found by walking the parent's children.
 * Painting goes from frame to pattern to glyph and caption, and the frame shrinks the rectangle
 * that the later steps use.
 */
#include "platform/ui/SpeedButton.h"

#include "platform/graphics/Text.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/PatternBitmap.h"

#include <QEnterEvent>

namespace vcl {

const TEnumInfo& ButtonLayoutTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TButtonLayout"),
                                {QStringLiteral("blGlyphLeft"), QStringLiteral("blGlyphRight"),
                                 QStringLiteral("blGlyphTop"), QStringLiteral("blGlyphBottom")}};
    return info;
}

const TClassInfo& TSpeedButton::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSpeedButton>, QStringLiteral("TSpeedButton"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TSpeedButton::Align, &TSpeedButton::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alNone));
        p.Boolean(QStringLiteral("AllowAllUp"), &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(0);
        // Listed before Down, because SetDown turns true into false while the group index is 0.
        p.Integer(QStringLiteral("GroupIndex"), &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
        p.Boolean(QStringLiteral("Down"), &TSpeedButton::Down, &TSpeedButton::SetDown).Default(0);
        p.String(QStringLiteral("Caption"), &TSpeedButton::Caption, &TSpeedButton::SetCaption);
        p.Boolean(QStringLiteral("Flat"), &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(0);
        p.template Object<TFont>(QStringLiteral("Font"), &TSpeedButton::Font, &TSpeedButton::SetFont);
        p.template Object<TBitmap>(QStringLiteral("Glyph"), &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
        p.Enumeration(QStringLiteral("Layout"), ButtonLayoutTypeInfo(), &TSpeedButton::Layout,
                      &TSpeedButton::SetLayout)
            .Default(static_cast<int64_t>(TButtonLayout::blGlyphLeft));
        p.Integer(QStringLiteral("Margin"), &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
        // Listed after Glyph: a glyph change may overwrite the count, so an explicit count holds
        // only when set afterwards.
        p.Integer(QStringLiteral("NumGlyphs"), &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
        p.Integer(QStringLiteral("Spacing"), &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
        p.Boolean(QStringLiteral("Transparent"), &TSpeedButton::Transparent, &TSpeedButton::SetTransparent)
            .Default(1);
        p.Event(QStringLiteral("OnClick"), &TSpeedButton::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TSpeedButton::OnDblClick);
        p.Event(QStringLiteral("OnMouseDown"), &TSpeedButton::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TSpeedButton::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TSpeedButton::OnMouseUp);
    });
    return info;
}

TSpeedButton::TSpeedButton(TComponent* owner)
    : TCustomControl(owner), FGlyph(std::make_unique<TBitmap>()), FFont(std::make_unique<TFont>())
{
    // A flat, transparent button leaves pixels unpainted, so Qt must not assume that the paint
    // event covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    resize(23, 22);
    SetColor(clBtnFace);
    // The getters hand out the owned glyph and font, which callers may then change directly; these
    // handlers are how the button hears of it.
    FGlyph->OnChange = [this](TObject*) { GlyphChanged(); };
    FFont->OnChange = [this](TObject*) { update(); };
}

TSpeedButton::~TSpeedButton()
{
    // Done in the destructor body, while the members of this class still exist.
    DestroyComponents();
}

// Derives the image count from the glyph's shape, taking the images to be square: 64 x 16 gives 4
// and 16 x 16 gives 1. A width of 20 or 80 at height 16 leaves the count as it was, being no
// multiple or more than 4 images. The height test also keeps the remainder from dividing by zero.
void TSpeedButton::GlyphChanged()
{
    const int height = FGlyph->Height();
    if (height > 0 && FGlyph->Width() % height == 0) {
        const int count = FGlyph->Width() / height;
        if (count >= 1 && count <= 4)
            FNumGlyphs = count;
    }
    update();
}

void TSpeedButton::SetGroupIndex(int value)
{
    if (value == FGroupIndex)
        return;
    FGroupIndex = value;
    // Joining a group imposes this button's AllowAllUp on the members, even if it is up itself; if
    // it is down, it also puts up the one that was down.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool value)
{
    if (FGroupIndex == 0)
        value = false;
    // The second test keeps one button of a group down: once down, it ignores false unless
    // AllowAllUp is set.
    if (value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = value;
    update();
    // Going up needs no walk, as it affects no sibling.
    if (value)
        UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool value)
{
    if (value == FAllowAllUp)
        return;
    FAllowAllUp = value;
    UpdateExclusive();
}

void TSpeedButton::UpdateExclusive()
{
    // Without a parent there are no siblings to keep in step.
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* sibling = qobject_cast<TSpeedButton*>(child);
        if (!sibling || sibling == this || sibling->FGroupIndex != FGroupIndex)
            continue;
        // The field is written directly because SetDown would refuse to raise a down sibling when
        // AllowAllUp is off.
        if (FDown && sibling->FDown) {
            sibling->FDown = false;
            sibling->update();
        }
        // Also set directly; SetAllowAllUp would start another walk of the group from each sibling
        // it changed.
        sibling->FAllowAllUp = FAllowAllUp;
    }
}

void TSpeedButton::SetFlat(bool value)
{
    SetAndRepaint(FFlat, value);
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs value)
{
    // The count stays within 1 to 4 here and in GlyphChanged, so GlyphImage can divide by it.
    value = std::clamp(value, 1, 4);
    if (value != FNumGlyphs) {
        FNumGlyphs = value;
        update();
    }
}

void TSpeedButton::SetCaption(const QString& caption)
{
    SetAndRepaint(FCaption, caption);
}

void TSpeedButton::SetLayout(TButtonLayout value)
{
    SetAndRepaint(FLayout, value);
}

void TSpeedButton::SetMargin(int value)
{
    SetAndRepaint(FMargin, value);
}

void TSpeedButton::SetSpacing(int value)
{
    SetAndRepaint(FSpacing, value);
}

void TSpeedButton::SetTransparent(bool value)
{
    SetAndRepaint(FTransparent, value);
}

TButtonState TSpeedButton::State() const
{
    // The order sets the precedence: disabled hides pressed, and pressed hides down. A down button
    // that is being pressed therefore paints as bsDown, without the pattern.
    if (!isEnabled())
        return TButtonState::bsDisabled;
    if (FPressed)
        return TButtonState::bsDown;
    return FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    // Only the left button presses; the others go straight to the base class.
    if (button == TMouseButton::mbLeft) {
        FPressed = true;
        update();
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // The flag is cleared before the base class runs, so whatever that calls sees the button
    // released.
    if (button == TMouseButton::mbLeft && FPressed) {
        FPressed = false;
        update();
    }
    TCustomControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::Click()
{
    // Toggling first lets an OnClick handler read the new Down value. When SetDown refuses, as for
    // a down button without AllowAllUp, the click still goes on to the base class.
    if (FGroupIndex != 0)
        SetDown(!FDown);
    TCustomControl::Click();
}

void TSpeedButton::enterEvent(QEnterEvent* event)
{
    TCustomControl::enterEvent(event);
    // Tracked for every button, since Flat may be set later, but only a flat button looks
    // different under the mouse and needs the repaint.
    FMouseInControl = true;
    if (FFlat)
        update();
}

void TSpeedButton::leaveEvent(QEvent* event)
{
    TCustomControl::leaveEvent(event);
    FMouseInControl = false;
    if (FFlat)
        update();
}

void TSpeedButton::changeEvent(QEvent* event)
{
    TCustomControl::changeEvent(event);
    // Qt also sends this event when a parent is enabled or disabled, so the disabled look follows
    // those changes too.
    if (event->type() == QEvent::EnabledChange)
        update();
}

// Cuts one image out of the strip into a new bitmap owned by the caller. In a 64 pixel wide glyph
// of 4 images, index 2 copies columns 32 up to, not including, 48. An empty glyph or an index past
// the count gives null, which the painting treats as no glyph.
std::unique_ptr<TBitmap> TSpeedButton::GlyphImage(int index) const
{
    if (FGlyph->Empty() || index >= FNumGlyphs)
        return nullptr;
    const int width = FGlyph->Width() / FNumGlyphs;
    const int height = FGlyph->Height();
    auto image = std::make_unique<TBitmap>();
    image->SetSize(width, height);
    image->Canvas()->CopyRect(TRect{0, 0, width, height}, *FGlyph->Canvas(),
                              TRect{index * width, 0, (index + 1) * width, height});
    // The pixel comes from the whole strip, so the first image's corner sets the transparent
    // colour of all the images.
    image->SetTransparentColor(FGlyph->Canvas()->Pixels(0, height - 1));
    image->SetTransparent(true);
    return image;
}

std::unique_ptr<TBitmap> TSpeedButton::ShadowOf(const TBitmap& image)
{
    auto shadow = std::make_unique<TBitmap>();
    shadow->Assign(&image);
    // Only the low 24 bits are compared with the pixels. Pixels of this colour keep it, so the
    // background stays transparent in the shadow.
    const TColor key = image.TransparentColor() & 0xFFFFFF;
    TCanvas& canvas = *shadow->Canvas();
    const TColor shadowColor = ColorToRGB(clBtnShadow);
    for (int y = 0; y < shadow->Height(); ++y)
        for (int x = 0; x < shadow->Width(); ++x)
            if (canvas.Pixels(x, y) != key)
                canvas.SetPixels(x, y, shadowColor);
    shadow->SetTransparent(true);
    return shadow;
}

void TSpeedButton::PaintFrame(TRect& rect, TButtonState state)
{
    TCanvas& canvas = *Canvas();
    const bool sunken = state == TButtonState::bsDown || state == TButtonState::bsExclusive;
    if (!FFlat || !FTransparent) {
        // The style is set along with the colour because drawing a caption leaves the brush clear.
        canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(rect);
    }
    // A flat button uses a one pixel border. When it is idle nothing is drawn, but the rectangle
    // still shrinks by that pixel, so glyph and caption stay put when the frame appears under the
    // mouse.
    if (FFlat) {
        if (sunken)
            Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
        else if (FMouseInControl && state != TButtonState::bsDisabled)
            Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
        else
            InflateRect(rect, -1, -1);
        return;
    }
    // Two nested one pixel frames: dark at the top left looks sunken, light there looks raised.
    // Each call moves the rectangle inward, so the second frame lies inside the first.
    if (sunken) {
        Frame3D(canvas, rect, cl3DDkShadow, clBtnHighlight, 1);
        Frame3D(canvas, rect, clBtnShadow, cl3DLight, 1);
    } else {
        Frame3D(canvas, rect, clBtnHighlight, cl3DDkShadow, 1);
        Frame3D(canvas, rect, cl3DLight, clBtnShadow, 1);
    }
}

void TSpeedButton::Paint()
{
    PaintButton(FCaption);
}

void TSpeedButton::PaintButton(const QString& caption)
{
    TCanvas& canvas = *Canvas();
    canvas.SetFont(FFont.get());
    TRect rect = ClientRect();
    const TButtonState state = State();
    // Has to come first: it fills the background and leaves in rect the area for the pattern and
    // the content.
    PaintFrame(rect, state);
    const bool sunken = state == TButtonState::bsDown || state == TButtonState::bsExclusive;
    if (state == TButtonState::bsExclusive && !(FFlat && FMouseInControl)) {
        // The brush takes the pattern's pixels as they are now.
        TBrush& brush = *canvas.Brush();
        brush.SetBitmap(AllocPatternBitmap(clBtnFace, clBtnHighlight));
        canvas.FillRect(rect);
        // Takes the pattern off again so that later fills on this canvas do not use it.
        brush.SetBitmap(nullptr);
    }
    // Sunken content moves one pixel right and down, along with the frame.
    PaintGlyphAndCaption(rect, sunken ? 1 : 0, caption, state);
}

void TSpeedButton::PaintGlyphAndCaption(const TRect& rect, int offset, const QString& caption, TButtonState state)
{
    TCanvas& canvas = *Canvas();
    const bool enabled = state != TButtonState::bsDisabled;
    // Up, disabled, pressed, down; an image the glyph lacks falls back to the up one.
    const int index = static_cast<int>(state);
    // The enumerators of TButtonState double as image numbers, so their order must match the
    // strip. With NumGlyphs 3, a button down in its group asks for image 3 and gets image 0.
    std::unique_ptr<TBitmap> glyph = GlyphImage(index < FNumGlyphs ? index : 0);
    // Needed only when the glyph has no disabled image of its own.
    if (glyph && !enabled && FNumGlyphs < 2)
        glyph = ShadowOf(*glyph);

    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    // Stays all zero for an empty caption, so the text then takes no room in the layout.
    TRect textRect{};
    if (!caption.isEmpty()) {
        textRect.Right = width;
        // DT_CALCRECT only measures: it fits textRect to the caption and draws nothing.
        DrawText(canvas.Handle(), caption, textRect, DT_CALCRECT | DT_SINGLELINE);
    }
    const TSize glyphSize{glyph ? glyph->Width() : 0, glyph ? glyph->Height() : 0};
    const TSize textSize{textRect.Right - textRect.Left, textRect.Bottom - textRect.Top};
    const bool horizontal = FLayout == TButtonLayout::blGlyphLeft || FLayout == TButtonLayout::blGlyphRight;
    // Spacing counts only between two parts; otherwise a glyph alone would sit off centre.
    const int spacing = glyph && !caption.isEmpty() ? FSpacing : 0;
    const int extent = horizontal ? width : height;
    const int glyphLength = horizontal ? glyphSize.cx : glyphSize.cy;
    const int textLength = horizontal ? textSize.cx : textSize.cy;
    // With extent 80, glyph 16, spacing 4 and text 30, the centred margin is (80 - 50) / 2 = 15.
    // Glyph first puts the glyph at 15 and the text at 35; glyph last puts the glyph at 49 and the
    // text at 15. Content longer than the extent gives a negative margin and overhangs both ends.
    const int margin = FMargin < 0 ? (extent - glyphLength - spacing - textLength) / 2 : FMargin;
    const bool glyphFirst = FLayout == TButtonLayout::blGlyphLeft || FLayout == TButtonLayout::blGlyphTop;
    const int glyphAt = glyphFirst ? margin : extent - margin - glyphLength;
    const int textAt = glyphFirst ? margin + glyphLength + spacing : glyphAt - spacing - textLength;

    TPoint glyphPos;
    TPoint textPos;
    // Margin works only along the layout's direction; across it, both parts are centred.
    if (horizontal) {
        glyphPos = {rect.Left + glyphAt, rect.Top + (height - glyphSize.cy) / 2};
        textPos = {rect.Left + textAt, rect.Top + (height - textSize.cy) / 2};
    } else {
        glyphPos = {rect.Left + (width - glyphSize.cx) / 2, rect.Top + glyphAt};
        textPos = {rect.Left + (width - textSize.cx) / 2, rect.Top + textAt};
    }
    if (glyph)
        canvas.Draw(glyphPos.X + offset, glyphPos.Y + offset, glyph.get());
    if (caption.isEmpty())
        return;
    // A clear brush lets the text go over the pattern or the parent without a box of its own
    // behind it.
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    TRect text{textPos.X + offset, textPos.Y + offset, textPos.X + offset + textSize.cx,
               textPos.Y + offset + textSize.cy};
    if (enabled)
        DrawText(canvas.Handle(), caption, text, DT_SINGLELINE);
    else
        DrawDisabledText(canvas, caption, text, DT_SINGLELINE);
}

} // namespace vcl

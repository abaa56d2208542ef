#pragma once
// TSpeedButton: a child widget button with a glyph and a caption that takes no focus.
// Buttons of one parent with the same nonzero GroupIndex act as a group: clicking one puts
// it down and the others up, and clicking the one down again puts it up only when
// AllowAllUp. It looks raised when up, sunken while pressed or down, flat (no frame) with
// Flat until the mouse is over it; disabled, it shows its disabled glyph or a shadow of its
// glyph and etched text. A button down in its group is filled with the shared dither
// pattern (AllocPatternBitmap). A flat, transparent button that is neither hot nor down
// lets its parent show through.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

namespace vcl {

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
const TEnumInfo& ButtonLayoutTypeInfo();
// The images a glyph holds side by side: up, disabled, pressed, down.
using TNumGlyphs = int;
// Down is pressed by the mouse; exclusive is down as a member of a group.
enum class TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

class TSpeedButton : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TSpeedButton, TCustomControl)

    // 23 x 22, Spacing 4, Margin -1 (centred), one glyph image.
    explicit TSpeedButton(TComponent* owner);
    ~TSpeedButton() override;

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value);
    bool Down() const { return FDown; }
    // A button without a group is never down; a down button of a group goes up only with
    // AllowAllUp. Going down puts the group's other buttons up.
    void SetDown(bool value);
    bool AllowAllUp() const { return FAllowAllUp; }
    // Shared by the whole group.
    void SetAllowAllUp(bool value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // Copied; a glyph whose width is a multiple (2 to 4) of its height holds that many images.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* glyph) { FGlyph->Assign(glyph); }
    TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs value);
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* font) { FFont->Assign(font); }
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout value);
    // Pixels between the edge and the glyph (-1 centres glyph and caption together).
    int Margin() const { return FMargin; }
    void SetMargin(int value);
    // Pixels between the glyph and the caption.
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);

    // Whether a flat button paints no background of its own (true after creation).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

    // Whether the button is pressed (the mouse held on it) at the moment.
    bool Pressed() const { return FPressed; }
    // The state it paints in: disabled, down while pressed, exclusive while down, else up.
    TButtonState State() const;
    bool MouseInControl() const { return FMouseInControl; }

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    // A click of a group's button toggles it (SetDown), then OnClick fires.
    void Click() override;
    // PaintButton with the button's caption.
    void Paint() override;
    // The whole painting with Caption in place of the button's own: frame or background,
    // the pattern of an exclusive button (unless flat and hot), glyph and caption.
    void PaintButton(const QString& caption);
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void GlyphChanged();
    // Puts the other down buttons of the group up and gives them AllowAllUp.
    void UpdateExclusive();
    // Image Index of the glyph (transparent by the glyph's bottom-left pixel), or null.
    std::unique_ptr<TBitmap> GlyphImage(int index) const;
    // A glyph image's opaque pixels in the shadow colour.
    static std::unique_ptr<TBitmap> ShadowOf(const TBitmap& image);
    // The frame, and the background where the button has one; Rect ends inside the frame.
    void PaintFrame(TRect& rect, TButtonState state);
    void PaintGlyphAndCaption(const TRect& rect, int offset, const QString& caption, TButtonState state);

    int FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    bool FFlat = false;
    std::unique_ptr<TBitmap> FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    QString FCaption;
    std::unique_ptr<TFont> FFont;
    TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FTransparent = true;
    bool FPressed = false;
    bool FMouseInControl = false;
};

} // namespace vcl

#pragma once
// TCustomPanel / TPanel: a widget control that draws an outer bevel, a border of its colour
// and an inner bevel, fills the rest with its colour and centres its caption in it
// vertically; its children align inside the bevels and the border.

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlTypes.h"

namespace vcl {

class TCustomPanel : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TCustomPanel, TCustomControl)

    // 185 x 41, clBtnFace, a raised outer bevel of 1, a centred caption.
    explicit TCustomPanel(TComponent* owner);
    ~TCustomPanel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelWidth BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(TBevelWidth value);
    TBorderWidth BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(TBorderWidth value);
    // Kept and streamed; the panel draws no window border.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value) { FBorderStyle = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }
    // Whether a resize repaints the whole panel (kept and streamed; Qt repaints resized
    // widgets whole).
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }

protected:
    // Within the border and the bevels.
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;

private:
    // Changes Field to Value; a change realigns and repaints.
    template <class T>
    void ChangeFrame(T& field, T value);

    TAlignment FAlignment = TAlignment::taCenter;
    TBevelCut FBevelInner = TBevelCut::bvNone;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    TBevelWidth FBevelWidth = 1;
    TBorderWidth FBorderWidth = 0;
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    QString FCaption;
    TFont FFont;
    bool FFullRepaint = true;
    bool FLocked = false;
};

class TPanel : public TCustomPanel {
    Q_OBJECT
    VCL_CLASS(TPanel, TCustomPanel)

    using TCustomPanel::TCustomPanel;
};

// The colours of a bevel: its top-left and its bottom-right sides.
void BevelColors(TBevelCut bevel, TColor& topColor, TColor& bottomColor);
// Draws Caption transparently with the canvas's font in the row of the height of "W" at the
// vertical middle of Rect, aligned left, right or centred, tabs expanded.
void DrawPanelCaption(TCanvas& canvas, TRect rect, const QString& caption, TAlignment alignment);

} // namespace vcl

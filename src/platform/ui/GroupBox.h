#pragma once
// TGroupBox: a captioned frame that parents controls. It fills itself with its colour,
// draws an etched frame from half the caption's height down and the caption over the
// frame's top at the left; its children align inside the frame below the caption. The
// caption's "&" accelerator focuses the first control in it that takes the focus.

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

class QShortcut;

namespace vcl {

class TGroupBox : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TGroupBox, TCustomControl)

    // 185 x 105, clBtnFace.
    explicit TGroupBox(TComponent* owner);
    ~TGroupBox() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }

protected:
    // Below the caption, inside the frame.
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;

private:
    // The height of a line of the caption's font.
    int CaptionHeight();
    void FocusFirstControl();

    QString FCaption;
    TFont FFont;
    QShortcut* FAccelerator = nullptr;
};

} // namespace vcl

#pragma once
// TPaintBox: a child widget that its owner paints in OnPaint, on the paint box's canvas
// (which takes the paint box's font and, as its brush colour, the paint box's colour).
// It does not paint its background: what OnPaint leaves shows the parent.

#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"

namespace vcl {

class TPaintBox : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TPaintBox, TCustomControl)

    // 105 x 105, no focus of its own.
    explicit TPaintBox(TComponent* owner);
    ~TPaintBox() override;

    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }

    TNotifyEvent OnPaint;

protected:
    void Paint() override;

private:
    TFont FFont;
};

} // namespace vcl

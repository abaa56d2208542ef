#pragma once
// TShape: a control that draws a rectangle, filled in its brush colour (white) and framed
// in its pen colour (black); forms use it to mark places.

#include "platform/ui/Control.h"

namespace vcl {

class TShape : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TShape, TCustomControl)

    // 65 x 65.
    explicit TShape(TComponent* owner);
    ~TShape() override;

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor value);
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor value);

protected:
    void Paint() override;

private:
    TColor FPenColor = clBlack;
    TColor FBrushColor = clWhite;
};

} // namespace vcl

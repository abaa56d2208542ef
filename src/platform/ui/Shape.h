#pragma once
// TShape: a control that draws a rectangle, filled white and framed black; forms use it
// to mark places.

#include "platform/ui/Control.h"

namespace vcl {

class TShape : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TShape, TCustomControl)

    // 65 x 65.
    explicit TShape(TComponent* owner);
    ~TShape() override;

protected:
    void Paint() override;
};

} // namespace vcl

#pragma once
// TFrame: a reusable group of controls that a form embeds like one control. The frame
// owns the components made with it as owner; they go with it, before it leaves its
// parent, so a form may free or keep one frame among several of the same class. The frame
// fills itself with its colour.

#include "platform/ui/Control.h"

namespace vcl {

class TFrame : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TFrame, TCustomControl)

    // 320 x 240, clBtnFace.
    explicit TFrame(TComponent* owner);
    ~TFrame() override;

protected:
    // Fills the frame with its colour.
    void Paint() override;
};

} // namespace vcl

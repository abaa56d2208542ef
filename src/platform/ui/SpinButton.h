#pragma once
// TSpinButton: a pair of arrow buttons, up over down, each half of the control's height.
// A left press on a half fires its event once.

#include "platform/ui/Control.h"

namespace vcl {

class TSpinButton : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TSpinButton, TCustomControl)

    // 20 x 25, takes no focus.
    explicit TSpinButton(TComponent* owner);
    ~TSpinButton() override;

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
};

} // namespace vcl

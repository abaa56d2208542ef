#pragma once
// TShadow: a paint box that draws a drop shadow behind another control (the draw sites of
// the editors and the wizard pages). It lies in the shadowed control's parent, under the
// control, and reaches ShadowWidth past its right and bottom sides.

#include "platform/ui/PaintBox.h"

class TShadow : public vcl::TPaintBox {
    Q_OBJECT
    VCL_CLASS(TShadow, vcl::TPaintBox)

    // clGray, a shadow of 5.
    explicit TShadow(vcl::TComponent* owner);
    ~TShadow() override;

    int ShadowWidth() const { return FShadowWidth; }
    void SetShadowWidth(int value);
    // The shadowed control, not owned (the shadow hears of its destruction). A control in
    // another parent takes the shadow into that parent, over the control's bounds grown by
    // ShadowWidth.
    vcl::TCustomControl* ParentControl() const { return FParentControl; }
    void SetParentControl(vcl::TCustomControl* control);
    // Whether a frame is drawn round the control as well, the shadow one pixel further off.
    bool Border() const { return FBorder; }
    void SetBorder(bool value);

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void Paint() override;

private:
    int FShadowWidth = 5;
    vcl::TCustomControl* FParentControl = nullptr;
    bool FBorder = false;
};

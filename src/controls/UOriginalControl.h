#pragma once
// The root of the system's own controls: a widget control that paints itself completely,
// repaints whole when resized and carries a published brush; and the brush that a form
// resource always stores.

#include "platform/graphics/Brush.h"
#include "platform/ui/Control.h"

// A brush whose colour and style are always stored.
class TNoDefaultBrush : public vcl::TBrush {
    VCL_CLASS(TNoDefaultBrush, vcl::TBrush)
};

class TOriginalControl : public vcl::TCustomControl {
    Q_OBJECT
    VCL_CLASS(TOriginalControl, vcl::TCustomControl)

    // 75 x 25, a white solid brush, FullRepaint.
    explicit TOriginalControl(vcl::TComponent* owner);
    ~TOriginalControl() override;

    vcl::TBrush* Brush() const { return FBrush.get(); }
    // Copies Brush.
    void SetBrush(vcl::TBrush* brush) { FBrush->Assign(brush); }
    // Whether a resize repaints the whole control.
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool value) { FFullRepaint = value; }

    // Reads a stored "Transparent" as a Boolean and drops it, unless the class publishes
    // one of its own.
    void DefineProperties(vcl::TFiler& filer) override;

protected:
    // Repaints.
    virtual void BrushChanged();
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<TNoDefaultBrush> FBrush;
    bool FFullRepaint = true;
};

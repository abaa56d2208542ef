#pragma once
// TPaintPanel: a base control whose children align inside margins (AlignOffset), over an
// optional base control stretched under them, and which its owner may paint in OnPaint.

#include "controls/UOriginalControl.h"
#include "controls/UPanelLayout.h"

class TPaintPanel : public TOriginalControl {
    Q_OBJECT
    VCL_CLASS(TPaintPanel, TOriginalControl)

    // 100 x 100.
    explicit TPaintPanel(vcl::TComponent* owner);
    ~TPaintPanel() override;

    vcl::TCustomControl* BaseControl() const { return FLayout.BaseControl(); }
    void SetBaseControl(vcl::TCustomControl* control) { FLayout.SetBaseControl(control); }
    TAlignOffset* AlignOffset() const { return FLayout.AlignOffset(); }
    void SetAlignOffset(TAlignOffset* offset) { FLayout.AlignOffset()->Assign(offset); }
    // The client rectangle shrunk by AlignOffset.
    vcl::TRect GetInnerRect() const;

    // Does all the painting when assigned, with the canvas holding the brush.
    vcl::TNotifyEvent OnPaint;
    // Runs with alignment disabled: the panel realigns once afterwards.
    vcl::TNotifyEvent OnResize;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    void AlignControls(vcl::TRect& rect) override;
    // The canvas takes the brush; OnPaint, or a fill of the client rectangle.
    void Paint() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPanelLayout FLayout{*this};
};

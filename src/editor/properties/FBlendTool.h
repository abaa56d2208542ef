#pragma once
// TframeBlendTool: the layout editor's blend panel. It shows the blend ratio of the first
// selected object that has one on a slider and a spin edit, and gives a new ratio to every
// selected object that has one at once (no undo step). It follows the draw site that the
// editor sets on its catcher.

#include "platform/ui/Frame.h"

class TDSNotifyCatcher;
class TExSpinEdit;

namespace vcl {
class TCheckBox;
class TLabel;
class TTrackBar;
} // namespace vcl

class TframeBlendTool : public vcl::TFrame {
    Q_OBJECT
    VCL_CLASS(TframeBlendTool, vcl::TFrame)

    explicit TframeBlendTool(vcl::TComponent* owner);
    ~TframeBlendTool() override;

    vcl::TTrackBar* TrackBar1 = nullptr;
    TExSpinEdit* seBlend = nullptr;
    vcl::TLabel* lblPercent = nullptr;
    vcl::TCheckBox* chkShade = nullptr;
    TDSNotifyCatcher* DSNotifyCatcher1 = nullptr;

    void TrackBar1Change(vcl::TObject* sender);
    void seBlendChange(vcl::TObject* sender);

private:
    // Shows the first blendable selected object, or disables the controls.
    void ShowSelection();
    void EnableControls(bool enabled);
};

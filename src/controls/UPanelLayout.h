#pragma once
// How the system's panels lay out their children: a base control stretched over the whole
// client rectangle under the children, and the children aligned inside it shrunk by the
// align offset. The panel owns one and passes its alignments and notifications on.

#include "controls/UIntegerList.h"
#include "platform/ui/Control.h"

#include <memory>

class TPanelLayout {
public:
    // Offset changes realign Panel.
    explicit TPanelLayout(vcl::TCustomControl& panel);

    vcl::TCustomControl* BaseControl() const { return FBaseControl; }
    // A different control is watched for its destruction, goes below its siblings and
    // realigns the panel; the current one changes nothing.
    void SetBaseControl(vcl::TCustomControl* control);
    TAlignOffset* AlignOffset() const { return FAlignOffset.get(); }

    // Gives the base control all of Rect, then shrinks Rect by the offset.
    void Apply(vcl::TRect& rect) const;
    // Forgets the base control when it goes, and realigns.
    void Notification(vcl::TComponent* component, vcl::TOperation operation);

private:
    vcl::TCustomControl& FPanel;
    vcl::TCustomControl* FBaseControl = nullptr;
    std::unique_ptr<TAlignOffset> FAlignOffset;
};

#pragma once
// TExScrollBox: the scroll box that holds the draw site (its base control). The base is
// centred while it is smaller than the view and keeps a margin of Edge round it while it
// is larger; zooming keeps the point at the centre of the view where it is.

#include "platform/ui/ScrollBox.h"

class TExScrollBox : public vcl::TScrollBox {
    Q_OBJECT
    VCL_CLASS(TExScrollBox, vcl::TScrollBox)

    // Edge 10, Scale 100, the corner marker Edge x Edge at (0, 0).
    explicit TExScrollBox(vcl::TComponent* owner);
    ~TExScrollBox() override;

    int Edge() const { return FEdge; }
    // Places the base control again.
    void SetEdge(int value);
    // A reference, not owned: cleared when the control goes.
    vcl::TCustomControl* BaseControl() const { return FBaseControl; }
    // Places the base control and repaints.
    void SetBaseControl(vcl::TCustomControl* value);
    // The zoom in percent; a value below 1 is refused (kept as it was).
    int Scale() const { return FScale; }
    // Scales the children by the new value over the old.
    void SetScale(int value);
    // The empty child after the base control's far corner that holds the margin open.
    QWidget* CornerMarker() const { return FCornerMarker; }

    // Fired after every placement of the base control.
    vcl::TNotifyEvent OnAdjustBaseControl;

protected:
    // Places the base control before and after the children are aligned.
    void AlignControls(vcl::TRect& rect) override;

private:
    void AdjustBaseControl();

    int FEdge = 10;
    QPointer<vcl::TCustomControl> FBaseControl;
    int FScale = 100;
    QWidget* FCornerMarker;
};

#pragma once
// TFillImage: one image of its pack tiled over the whole client area, the patterned
// background of dialogs and panels on which other controls are placed.

#include "controls/UBitmapControl.h"

class TFillImage : public TBitmapControl {
    Q_OBJECT
    VCL_CLASS(TFillImage, TBitmapControl)

    explicit TFillImage(vcl::TComponent* owner);

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);

protected:
    // The tiles, or the brush while the pack or the index gives no image. Qt paints a
    // parent before its children, so a transparent tool bar on the control finds the
    // tiles already there.
    void Paint() override;

private:
    int FImageIndex = 0;
};

#pragma once
// TFillImage: one image of its pack tiled over the whole client area, the patterned
// background of dialogs and panels on which other controls are placed.

#include "controls/UBitmapControl.h"

namespace vcl {
class TCanvas;
}

// Tiles image Index of Pack over Rect of Canvas at the image's own size, rows and cells
// from Rect's top left, the last ones drawn whole; cells the canvas's clip leaves out are
// skipped. Nothing when the image has no width or no height.
void TileImagePack(vcl::TCanvas& canvas, const vcl::TRect& rect, TImagePack& pack, int index);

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

#pragma once
// The tiled background that PrepareForm lays behind a form's controls.

#include "foundation/UBroadcaster.h"

#include "platform/ui/Control.h"

class TImagePack;

// Tiles image Index of Pack over Rect of Canvas at the image's own size, rows and
// cells from Rect's top left, the last ones drawn whole; cells the canvas's clip
// leaves out are skipped. Nothing when the image has no width or no height.
void TileImagePack(vcl::TCanvas& canvas, const vcl::TRect& rect, TImagePack& pack, int index);

// Fills the whole of its parent, below its siblings: with image 0 of its pack tiled,
// or with its colour while it has no pack (or the pack has no image 0). It repaints
// when the pack's images change and forgets a pack that goes.
class TFormBackground : public vcl::TCustomControl {
    VCL_CLASS(TFormBackground, vcl::TCustomControl)

    // Placed into Parent at once.
    TFormBackground(vcl::TComponent* owner, QWidget* parent);
    ~TFormBackground() override;

    TImagePack* ImagePack() const { return FImagePack; }
    void SetImagePack(TImagePack* pack);

protected:
    void Paint() override;

private:
    void ImagePackNotify(vcl::TObject* sender, const vcl::TGUID& id);

    TImagePack* FImagePack = nullptr;
    TListener FListener;
};

#pragma once
// TImageEx: one image of its pack, stretched over the control or fitted into it with its
// aspect ratio kept, and optionally sizing the control to the image.

#include "controls/UBitmapControl.h"

class TImageEx : public TBitmapControl {
    Q_OBJECT
    VCL_CLASS(TImageEx, TBitmapControl)

    // KeepRatio on.
    explicit TImageEx(vcl::TComponent* owner);

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool KeepRatio() const { return FKeepRatio; }
    void SetKeepRatio(bool value);

    // With AutoSize, outside loading, the control takes the size of a valid image.
    void UpdateSize();

protected:
    void ImagePackChanged() override;
    // The image, then the brush around it.
    void Paint() override;

private:
    int FImageIndex = 0;
    bool FAutoSize = false;
    bool FKeepRatio = true;
};

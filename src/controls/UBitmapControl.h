#pragma once
// TBitmapControl: the base of the controls that show images of an image pack by index.
// It follows its pack: it repaints when the pack's images change and forgets a pack that
// goes.

#include "controls/UOriginalControl.h"
#include "foundation/UBroadcaster.h"

class TImagePack;

class TBitmapControl : public TOriginalControl {
    Q_OBJECT
    VCL_CLASS(TBitmapControl, TOriginalControl)

    explicit TBitmapControl(vcl::TComponent* owner);
    ~TBitmapControl() override;

    TImagePack* ImagePack() const { return FImagePack; }
    // Listens to the new pack instead of the old one; the current pack changes nothing.
    void SetImagePack(TImagePack* value);

protected:
    // The pack's images changed: repaints.
    virtual void ImagePackChanged();
    // What the listener hears; only the current pack's notices count.
    virtual void ImagePackNotify(vcl::TObject* sender, const vcl::TGUID& id);

private:
    TImagePack* FImagePack = nullptr;
    TListener FListener;
};

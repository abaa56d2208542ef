#pragma once
// TBackImagePicture: turns and mirrors the picture of a fill's image data. It keeps the
// untransformed picture and writes the transformed one into the image data, so the
// fill paints the result; a picture set from outside becomes the new untransformed one.

#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

#include <functional>
#include <memory>

// Clockwise quarter turns of a background picture.
enum class TRotateStyle { rsNone, rs90, rs180, rs270 };
// How a background picture is laid out (kept for the editor).
enum class TPosArrange { paTile, paTileShift, paRandom };

const vcl::TEnumInfo& RotateStyleTypeInfo();
const vcl::TEnumInfo& PosArrangeTypeInfo();

class TBackImagePicture : public vcl::TPersistent {
    VCL_CLASS(TBackImagePicture, vcl::TPersistent)

    // Bound to ImageData: its picture's change handler is saved and replaced.
    explicit TBackImagePicture(TImageData* imageData = nullptr);
    // Puts the saved change handler back.
    ~TBackImagePicture() override;

    TRotateStyle RotateImage() const { return FRotateImage; }
    void SetRotateImage(TRotateStyle value);
    bool ReverseVert() const { return FReverseVert; }
    void SetReverseVert(bool value);
    bool ReverseHorz() const { return FReverseHorz; }
    void SetReverseHorz(bool value);
    bool MultiImage() const { return FMultiImage; }
    void SetMultiImage(bool value) { FMultiImage = value; }
    TPosArrange PosArrange() const { return FPosArrange; }
    void SetPosArrange(TPosArrange value) { FPosArrange = value; }

    // The picture before the transform.
    TPictureEx* Original() const { return FOriginal.get(); }

    // While it answers true (the owner is being read), settings and pictures are only
    // stored: the image data already holds the transformed picture. Loaded then
    // recovers the untransformed picture from it by the inverse transform.
    std::function<bool()> IsLoading;
    void Loaded();

protected:
    // Onto another TBackImagePicture: the settings and the untransformed picture, then
    // the destination rebuilds. Anything else is left alone.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void PictureChanged(vcl::TObject* sender);
    void Rebuild();
    bool Loading() const { return IsLoading && IsLoading(); }

    TImageData* FImageData = nullptr;
    vcl::TNotifyEvent FSavedOnChange;
    std::unique_ptr<TPictureEx> FOriginal;
    TRotateStyle FRotateImage = TRotateStyle::rsNone;
    bool FReverseVert = false;
    bool FReverseHorz = false;
    bool FMultiImage = false;
    TPosArrange FPosArrange = TPosArrange::paTile;
    bool FRebuilding = false;
};

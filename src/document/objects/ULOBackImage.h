#pragma once
// TLOBackImage: the background of a face. It fills the whole face, clipped to the
// face's shape, with a fill, an optional frame band along the face's edge and an
// optional second colour blended in through a grey-level picture; the centre hole
// stays white. TLOBackImage2004 adds turns and mirrors of the fill and frame pictures.
//
// ULOBackImage.cpp holds the data, the stored properties, copies and registration;
// ULOBackImagePaint.cpp the painting and the blend.

#include "document/objects/ULOBackImagePicture.h"
#include "document/objects/ULORectBase.h"
#include "document/faces/UFaceInfo.h"

#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"

#include <memory>

class TLOBackImage : public TLORectBase, public IDOFaceShape {
    VCL_CLASS(TLOBackImage, TLORectBase)

    // Black fill, frame and blend colours, no frame, no blend picture, layer group -100.
    explicit TLOBackImage(vcl::TComponent* owner);
    ~TLOBackImage() override;

    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    TColorSpec* FillColor() const { return FFillColor.get(); }
    void SetFillColor(const TColorSpec* value) { FFillColor->Assign(value); }
    TColorSpec* FrameColor() const { return FFrameColor.get(); }
    void SetFrameColor(const TColorSpec* value) { FFrameColor->Assign(value); }
    int FrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int value);
    TColorSpec* BlendColor() const { return FBlendColor.get(); }
    void SetBlendColor(const TColorSpec* value) { FBlendColor->Assign(value); }
    TPictureEx* BlendPicture() const { return FBlendPicture.get(); }
    void SetBlendPicture(const TPictureEx* value) { FBlendPicture->Assign(value); }
    // The fill's picture; the fill becomes a picture fill.
    void SetImage(const TPictureEx* value);
    // Where the image of the older stored form is read to; Loaded makes it the fill's.
    TPictureEx* OlderImage() const { return FOlderImage.get(); }
    void SetOlderImage(const TPictureEx* value) { FOlderImage->Assign(value); }

    // No frame, a solid white fill and no blend picture.
    bool IsBlank() const;
    void Clear();

    // IDOFaceShape: a copy is kept.
    void SetFaceInfo(TFaceInfo* face) override { FFaceInfo->Assign(face); }
    TFaceInfo* GetFaceInfo() override { return FFaceInfo.get(); }

    // A background is never hit by the pointer.
    bool HitTest(const vcl::TPoint&) override { return false; }
    void SetEncloseSize(int width, int height) override;
    void DrawOutline(vcl::TCanvas& canvas) override;

    // ---- painting (ULOBackImagePaint.cpp) ----
    void PaintTo(vcl::TCanvas& canvas);

protected:
    // The rectangle base's copy, then the colours, frame, blend picture and ratio; the
    // face shape stays.
    void AssignTo(vcl::TPersistent* dest) const override;
    void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id) override;
    void Paint() override { PaintTo(*GetDrawCanvas()); }
    // Inherited, then an image of the older form becomes the fill's picture.
    void Loaded() override;

private:
    bool OwnsSender(const vcl::TObject* sender) const;
    // The fill rectangle: a picture fill that is not tiled covers the logical
    // rectangle with its aspect kept, centred.
    vcl::TRect FillRect();
    void PaintBlend(vcl::TCanvas& canvas, const vcl::TRect& fillRect);

    std::unique_ptr<TColorSpec> FFillColor;
    std::unique_ptr<TColorSpec> FFrameColor;
    std::unique_ptr<TColorSpec> FBlendColor;
    std::unique_ptr<TPictureEx> FBlendPicture;
    std::unique_ptr<TFaceInfo> FFaceInfo;
    std::unique_ptr<TPictureEx> FOlderImage;
    int FFrameWidth = 0;
};

class TLOBackImage2004 : public TLOBackImage {
    VCL_CLASS(TLOBackImage2004, TLOBackImage)

    explicit TLOBackImage2004(vcl::TComponent* owner);
    ~TLOBackImage2004() override;

    TBackImagePicture* FillBackImage() const { return FFillBackImage.get(); }
    void SetFillBackImage(const TBackImagePicture* value) { FFillBackImage->Assign(value); }
    TBackImagePicture* FrameBackImage() const { return FFrameBackImage.get(); }
    void SetFrameBackImage(const TBackImagePicture* value) { FFrameBackImage->Assign(value); }

protected:
    // The background's copy, then both picture transforms.
    void AssignTo(vcl::TPersistent* dest) const override;
    // The stored pictures are already transformed: the transforms only recover the
    // untransformed pictures from them.
    void Loaded() override;

private:
    std::unique_ptr<TBackImagePicture> FFillBackImage;
    std::unique_ptr<TBackImagePicture> FFrameBackImage;
};

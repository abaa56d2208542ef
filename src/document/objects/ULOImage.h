#pragma once
// TLOImage: the picture layout object. Its picture, with the image data's filters and
// transparent colour, is stretched into the logical rectangle, optionally turned by a
// whole-degree angle about the rectangle's centre and combined with a frame picture
// that is drawn over it (its $F0F0F0 pixels let the picture through, colour 6320272
// is transparent) or used as a grey-level alpha mask (AlphaFrame).
//
// TLOWizardImage adds the two settings by which the design wizard asks the user for a
// replacement picture; every stored image object loads as one.
//
// ULOImage.cpp holds the data, stored properties, copies, capabilities, sizing and the
// clipboard pastes; ULOImagePaint.cpp the painting, the rendered-picture cache and the
// coverage mask.

#include "document/objects/ULORectBase.h"
#include "document/objects/UWizardInput.h"

#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"

#include <memory>

// Where an image object's picture came from.
enum class TImageSource { isFile, isOnePoint, isTwain, isPlugin };
const vcl::TEnumInfo& ImageSourceTypeInfo();

// The frame colour that lets the picture show through (RGB 240, 240, 240).
inline constexpr vcl::TColor FrameWindowColor = 0xF0F0F0;
// The frame colour that is transparent in the rendered picture (red $90, green $70, blue $60).
inline constexpr vcl::TColor FrameClearColor = 0x607090;

class TLOImage : public TLORectBase, public IDORotate {
    VCL_CLASS(TLOImage, TLORectBase)

    // Empty: no picture, angle 0, isFile, no alpha frame.
    explicit TLOImage(vcl::TComponent* owner);
    ~TLOImage() override;

    // The blend capability and IDORotate, then the rectangle base's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // ---- stored properties ----
    TImageData* ImageData() const { return FImageData.get(); }
    void SetImageData(const TImageData* value) { FImageData->Assign(value); }
    TPictureEx* FramePicture() const { return FFramePicture.get(); }
    void SetFramePicture(const vcl::TPicture* value) { FFramePicture->Assign(value); }
    bool AlphaFrame() const { return FAlphaFrame; }
    // When it differs: stored, the rendered picture dropped, a change notified, repainted.
    void SetAlphaFrame(bool value);
    int GetAngle() override { return FRotator->Angle(); }
    int Angle() const { return FRotator->Angle(); }
    // When it differs: any integer is kept; the rendered picture is dropped, a change
    // notified, the object repainted and its bounds updated.
    void SetAngle(int value) override;
    TImageSource ImageSource() const { return FImageSource; }
    void SetImageSource(TImageSource value) { FImageSource = value; }
    // The older stored form of the picture: the image data's source picture. Reading
    // it, as the stream reader does, marks the object as loaded from an older form.
    TPictureEx* GetPicture() const;
    void SetPicture(const vcl::TPicture* value);
    bool LegacyPictureRead() const { return FLegacyPictureRead; }

    // ---- sizing and pasting ----
    // The size the object takes for Picture: on a draw site the picture's natural size
    // fitted into the square covering the current rectangle, else the natural size.
    vcl::TSize CalcPictureSize(const vcl::TPicture& picture);
    void AdjustSizeToPicture();
    // The clipboard's CF_DIB, else its CF_BITMAP, into the source picture; nothing
    // when it holds neither.
    void LoadFromClipboardBitmap();
    // The clipboard's metafile into the source picture, which becomes a metafile.
    void LoadFromClipboardMetafile();

    // ---- geometry ----
    bool HitTest(const vcl::TPoint& logPoint) override;
    void GetEncloseBounds(vcl::TRect& rect) override;
    void SetEncloseSize(int width, int height) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    bool KeepAspect() override { return true; }
    // A new width or height drops the rendered picture first; moving keeps it.
    void SetLogRect(const vcl::TRect& r) override;
    // The closed rectangle Rect turned about the centre of the logical rectangle.
    void GetOutlineStroke(TStroke& stroke, const vcl::TRect& rect);

    // ---- painting (ULOImagePaint.cpp) ----
    bool NeedsBlend() override;
    void DrawMask(vcl::TBitmap& mask) override;
    // The picture as painted with a frame or an angle; empty until it is rebuilt.
    TPictureEx* RenderedPicture() const { return FRenderedPicture.get(); }
    void UpdateRenderedPicture();

protected:
    // The rectangle base's copy; onto an image object the image data, angle, source,
    // frame and alpha frame, in that order.
    void AssignTo(vcl::TPersistent* dest) const override;
    // A one-point picture stored in the older form gets the transparent colour $F0F0F0.
    void Loaded() override;
    void Paint() override;
    // A change of the image data or the frame drops the rendered picture and repaints,
    // unless it comes from the rebuild itself or from applying a drag ghost.
    void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id) override;

private:
    void Changed();
    bool HasFrame() const;
    // The frame picture as a 24-bit safety bitmap of its own.
    std::unique_ptr<TSafetyBitmap> FrameBitmap() const;
    // The frame's part of the transparency mask of a rendered picture of Size.
    void MaskFrame(vcl::TBitmap& mask, TSafetyBitmap& frame);
    // The logical rectangle's aspect fitted into Width x Height, at the origin.
    vcl::TPoint TurnedTargetSize(int width, int height) const;

    bool FAlphaFrame = false;
    std::unique_ptr<TImageData> FImageData;
    std::unique_ptr<TRotator> FRotator;
    std::unique_ptr<TPictureEx> FFramePicture;
    std::unique_ptr<TPictureEx> FRenderedPicture;
    TImageSource FImageSource = TImageSource::isFile;
    mutable bool FLegacyPictureRead = false;
    bool FRendering = false;
};

class TLOWizardImage : public TLOImage, public TWizardInput {
    VCL_CLASS(TLOWizardImage, TLOImage)

    explicit TLOWizardImage(vcl::TComponent* owner);

    // The wizard-input capability, then the image object's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

protected:
    // The image object's copy, then the two wizard settings.
    void AssignTo(vcl::TPersistent* dest) const override;
};

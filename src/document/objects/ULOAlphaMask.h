#pragma once
// TLOAlphaMask: the shaded figure. A fill (TColorSpec) painted through a grey-level
// picture used as an alpha mask (white lets the fill through, black keeps it out), the
// mask softened at its edges by a blur of ShadeSize pixels and turned by a whole-degree
// angle about the centre of the logical rectangle. It shares the image object's
// outline, hit test, bounds and resizing, but may be distorted freely.

#include "document/objects/ULORectBase.h"

#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"
#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"

#include <memory>

class TLOAlphaMask : public TLORectBase, public IDOFillColor, public IDORotate {
    VCL_CLASS(TLOAlphaMask, TLORectBase)

    // No picture, a new fill, angle 0, ShadeSize 0.
    explicit TLOAlphaMask(vcl::TComponent* owner);
    ~TLOAlphaMask() override;

    // The blend, fill-colour and rotate capabilities, then the rectangle base's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    int Angle() const { return FRotator->Angle(); }
    // When it differs: any integer is kept; a change notified, repainted, bounds updated.
    void SetAngle(int value) override;
    int GetAngle() override { return Angle(); }
    TColorSpec* FillColor() const { return FFillColor.get(); }
    void SetFillColor(const TColorSpec* value) { FFillColor->Assign(value); }
    TPictureEx* Picture() const { return FPicture.get(); }
    void SetPicture(const vcl::TPicture* value) { FPicture->Assign(value); }
    int ShadeSize() const { return FShadeSize; }
    void SetShadeSize(int value) { FShadeSize = value; }

    // IDOFillColor: the inside is always filled.
    TColorSpec* GetFillColor() override { return FillColor(); }
    void SetFillColor(TColorSpec* value) override { SetFillColor(static_cast<const TColorSpec*>(value)); }
    bool GetNoFill() override { return false; }
    void SetNoFill(bool) override {}

    // Width, then Height, from the mask picture: on a draw site fitted as an image
    // object's; off a site its natural size, or 300 x 200 without a picture.
    void AdjustSizeToPicture();

    bool HitTest(const vcl::TPoint& logPoint) override;
    void GetEncloseBounds(vcl::TRect& rect) override;
    void SetEncloseSize(int width, int height) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    void GetOutlineStroke(TStroke& stroke, const vcl::TRect& rect);

    bool NeedsBlend() override;
    // The picture, widened by ShadeSize on each side, blurred, turned and stretched
    // over the enclosing bounds as grey levels.
    void DrawMask(vcl::TBitmap& mask) override;

protected:
    // The rectangle base's copy; onto an alpha mask the picture, fill, angle and ShadeSize.
    void AssignTo(vcl::TPersistent* dest) const override;
    // The fill over the enclosing bounds.
    void Paint() override;
    // A change of the picture or the fill is notified and repainted.
    void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id) override;

private:
    std::unique_ptr<TPictureEx> FPicture;
    std::unique_ptr<TColorSpec> FFillColor;
    std::unique_ptr<TRotator> FRotator;
    int FShadeSize = 0;
};

#pragma once
// TLORect: the rectangle layout object, optionally with rounded corners, turned by a
// whole-degree angle about the centre of its logical rectangle, with a frame band of
// FrameWidth centred on the outline and an optional inside, each painted with a fill
// of its own. TLOCircle: the same with an ellipse inscribed in the rectangle.
//
// The work is split by job: ULORect.cpp holds the stored properties, the older stored
// form, copies and capabilities; ULORectGeometry.cpp the outline, bounds, hit test and
// resizing; ULORectPaint.cpp the painting and the coverage mask.

#include "document/objects/ULORectBase.h"

#include "imaging/UColorFill.h"
#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"

#include <memory>
#include <optional>

class TLORect : public TLORectBase, public IDOFillColor, public IDOLineColor, public IDORotate {
    VCL_CLASS(TLORect, TLORectBase)

    // A frame of 10 units, no inside, unturned, square corners.
    explicit TLORect(vcl::TComponent* owner);
    ~TLORect() override;

    // Blend, fill colour, line colour (the frame) and rotation, then the base's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    int FrameWidth() const { return FFrameWidth; }
    void SetFrameWidth(int value);
    TColorSpec* FrameColor() const { return FFrameColor.get(); }
    void SetFrameColor(const TColorSpec* value) { FFrameColor->Assign(value); }
    TColorSpec* FillColor() const { return FFillColor.get(); }
    void SetFillColor(TColorSpec* value) override { FFillColor->Assign(value); }
    bool FillInside() const { return FFillInside; }
    void SetFillInside(bool value);
    int Angle() const { return FRotator->Angle(); }
    void SetAngle(int value) override;
    bool RoundRect() const { return FRoundRect; }
    void SetRoundRect(bool value);
    const TRotator& Rotator() const { return *FRotator; }

    // The outline turned by the angle, rebuilt when it was dropped.
    TStroke& GetOutline();
    // Whether the inside is painted: FillInside, and the frame narrower than both sides.
    bool PaintsInside() const;

    // ---- geometry (ULORectGeometry.cpp) ----
    // The outline widened by a square-capped, mitred pen of FrameWidth, whatever the
    // site's scale.
    void GetEncloseBounds(vcl::TRect& rect) override;
    // Near the frame, or anywhere inside when filled or frameless.
    bool HitTest(const vcl::TPoint& logPoint) override;
    void SetEncloseSize(int width, int height) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    // Inherited, then the rotation centre follows the rectangle's centre.
    void SetLogRect(const vcl::TRect& r) override;

    // ---- painting (ULORectPaint.cpp) ----
    // The frame width painted: on a draw site at least two of the site's pixels.
    virtual int VisibleFrameWidth();
    void DrawMask(vcl::TBitmap& mask) override;

    // Capabilities answered by the accessors.
    TColorSpec* GetFillColor() override { return FillColor(); }
    bool GetNoFill() override { return !FFillInside; }
    void SetNoFill(bool value) override { SetFillInside(!value); }
    TColorSpec* GetColor() override { return FrameColor(); }
    void SetColor(TColorSpec* value) override { SetFrameColor(value); }
    int GetAngle() override { return Angle(); }

protected:
    // The rectangle base's copy, then the frame, fills, angle and corners.
    void AssignTo(vcl::TPersistent* dest) const override;
    // The older "Round" flag, read only.
    void DefineProperties(vcl::TFiler& filer) override;
    void Paint() override;
    // The outline of the logical rectangle before it is turned.
    virtual void BuildOutline(TStroke& outline);
    // The inside painted with the fill through the outline as clip.
    void PaintInside(vcl::TCanvas& canvas, const vcl::TRect& bounds);
    // The frame band with square or with rounded corners, painted over Bounds.
    void PaintSquareFrame(vcl::TCanvas& canvas, const vcl::TRect& bounds);
    void PaintRoundFrame(vcl::TCanvas& canvas, const vcl::TRect& bounds);

private:
    void ColorChanged();
    // The outline and the enclosing bounds are made anew when next asked for.
    void ShapeChanged();

    int FFrameWidth = 10;
    std::unique_ptr<TColorSpec> FFrameColor;
    std::unique_ptr<TColorSpec> FFillColor;
    bool FFillInside = false;
    std::unique_ptr<TRotator> FRotator;
    std::unique_ptr<TStroke> FOutlinePath;
    // The enclosing bounds of the frame around FOutlinePath: widening the path to find
    // them costs a scan of its pixels, and they are asked for on every paint.
    std::optional<vcl::TRect> FEncloseBounds;
    bool FRoundRect = false;
};

class TLOCircle : public TLORect {
    VCL_CLASS(TLOCircle, TLORect)

    explicit TLOCircle(vcl::TComponent* owner) : TLORect(owner) {}

protected:
    // The frame is painted at its own width, never widened to two pixels.
    int VisibleFrameWidth() override { return FrameWidth(); }
    void Paint() override;
    void BuildOutline(TStroke& outline) override;
};

#pragma once
// TLOLine: the straight line layout object, defined by its two endpoints and painted
// with a fill along a band of LineWidth with round caps. TLOCurve: a circular arc
// through both endpoints whose middle lies Bulge units off the chord.
//
// The endpoints are the whole geometry. The rotator only holds the rotation centre
// (its angle stays 0): the midpoint of the endpoints for a line, the centre of the
// enclosing bounds for a curve once an endpoint or the bulge point was set through
// the line capability. The angle is never stored; it follows from the endpoints.
//
// ULOLine.cpp holds the stored properties, copies, capabilities, the endpoint setters
// and turning; ULOLineGeometry.cpp bounds, hit test, resizing and painting of the
// line; ULOCurve.cpp the curve.

#include "document/draw/UDOInterfaces.h"
#include "document/draw/ULabelObject.h"

#include "imaging/UColorFill.h"
#include "imaging/UTransformer.h"

#include <functional>
#include <memory>

class TLOLine : public TLabelObject,
                public IDORotate,
                public virtual IDOLine,
                public IDOLogRect,
                public IDOLineColor,
                public IDOOutline,
                public IDOEncloseBounds {
    VCL_CLASS(TLOLine, TLabelObject)

    // A line from (0, 0) to (0, 0), 10 units wide.
    explicit TLOLine(vcl::TComponent* owner);
    ~TLOLine() override;

    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // ---- stored properties ----
    int StartX() const { return FStart.X; }
    int StartY() const { return FStart.Y; }
    int EndX() const { return FEnd.X; }
    int EndY() const { return FEnd.Y; }
    // One coordinate, the centre set to the midpoint; used by stream reading and dialogs.
    void SetStartX(int value);
    void SetStartY(int value);
    void SetEndX(int value);
    void SetEndY(int value);
    TColorSpec* LineColor() const { return FLineColor.get(); }
    void SetLineColor(const TColorSpec* value) { FLineColor->Assign(value); }
    int LineWidth() const { return FLineWidth; }
    virtual void SetLineWidth(int value);
    // The direction from start to end in whole degrees, -180 to 180 (y down).
    int Angle() const;
    int GetAngle() override { return Angle(); }
    // Turns both endpoints about the rotation centre; ignored while loading.
    void SetAngle(int value) override;
    const vcl::TPoint& RotationCentre() const { return FRotator->Center; }

    // ---- the line capability ----
    void GetStartPoint(vcl::TPoint& p) override { p = FStart; }
    void SetStartPoint(const vcl::TPoint& p) override;
    void GetEndPoint(vcl::TPoint& p) override { p = FEnd; }
    void SetEndPoint(const vcl::TPoint& p) override;
    // The endpoints as a normalised rectangle.
    void GetLogRect(vcl::TRect& rect) override;
    TColorSpec* GetColor() override { return LineColor(); }
    void SetColor(TColorSpec* value) override { SetLineColor(value); }

    // ---- geometry and painting (ULOLineGeometry.cpp) ----
    void MoveBy(int dx, int dy) override;
    // W and H include the line width; the left (top) endpoint stays.
    void SetEncloseSize(int width, int height) override;
    void GetEncloseBounds(vcl::TRect& rect) override;
    bool HitTest(const vcl::TPoint& logPoint) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    void DrawTo(vcl::TCanvas& canvas) override { TLabelObject::DrawTo(canvas); }
    void DrawMask(vcl::TBitmap& mask) override;

protected:
    // The label object's copy, then endpoints, colour, width and angle.
    void AssignTo(vcl::TPersistent* dest) const override;
    void Paint() override;
    // Draws the path along which the line is stroked: the straight segment here.
    virtual void DrawCentreLine(vcl::TCanvas& canvas);
    // Selects the pen the line is stroked with for painting and bounds.
    virtual void SelectStrokePen(vcl::TCanvas& canvas, int width);
    // The rotation centre after an endpoint moved through the line capability.
    virtual void UpdateCentre();
    void SetCentreToMidpoint();
    void SetRotationCentre(const vcl::TPoint& centre) { FRotator->Center = centre; }
    // Stores an endpoint, then the centre, bounds, change and repaint.
    void MoveEndpoint(vcl::TPoint& endpoint, const vcl::TPoint& p, const std::function<void()>& centre);
    void ColorChanged();

private:
    std::unique_ptr<TColorSpec> FLineColor;
    int FLineWidth = 0;
    std::unique_ptr<TRotator> FRotator;
    vcl::TPoint FStart;
    vcl::TPoint FEnd;
};

class TLOCurve : public TLOLine, public IDOCurve {
    VCL_CLASS(TLOCurve, TLOLine)

    // Bulge 30.
    explicit TLOCurve(vcl::TComponent* owner);

    // The curve capability, then the line's.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    int Bulge() const { return FBulge; }
    void SetBulge(int value);

    // ---- the curve capability ----
    void BeginBulgeEdit() override {}
    void EndBulgeEdit() override {}
    void GetBulgePoint(vcl::TPoint& p) override;
    void SetBulgePoint(const vcl::TPoint& p) override;

    // The chord scales with the bounds; the bulge stays.
    void SetEncloseSize(int width, int height) override;

protected:
    void AssignTo(vcl::TPersistent* dest) const override;
    void DrawCentreLine(vcl::TCanvas& canvas) override;
    // A platform pen of Width.
    void SelectStrokePen(vcl::TCanvas& canvas, int width) override;
    // The centre of the enclosing bounds.
    void UpdateCentre() override;

private:
    int FBulge = 30;
};

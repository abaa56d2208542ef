#pragma once
// TLORectBase: the base of the layout objects defined by a logical rectangle (text,
// image, rectangle, circle and the like). The rectangle, always normalised, is the
// single source of the object's geometry: every change of it updates the control
// bounds at once and notifies one change. Left, Top, Width and Height are published
// and stored in logical units in place of the draw object's pixel bounds.

#include "document/draw/UDOInterfaces.h"
#include "document/draw/ULabelObject.h"

class TLORectBase : public TLabelObject,
                    public IDOLogRect,
                    public IDOEncloseBounds,
                    public IDOBounds,
                    public IDOOutline {
    VCL_CLASS(TLORectBase, TLabelObject)

    // The empty rectangle (0, 0, 0, 0).
    explicit TLORectBase(vcl::TComponent* owner);

    // The logical rectangle, enclose-bounds, bounds and outline capabilities.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    const vcl::TRect& LogRect() const { return FLogRect; }

    // Resizes the object so that its enclosing bounds become Width x Height.
    void SetEncloseSize(int width, int height) override = 0;
    // The outline path in logical coordinates (the drag ghosts draw it in XOR).
    void DrawOutline(vcl::TCanvas& canvas) override = 0;
    // Whether resizing keeps the aspect ratio; image-like objects say so.
    bool KeepAspect() override { return false; }
    // Normalises R; when it differs from the rectangle: stores it, updates the bounds
    // and notifies a change.
    virtual void SetLogRect(const vcl::TRect& r);

    void GetLogRect(vcl::TRect& rect) override { rect = FLogRect; }
    void GetEncloseBounds(vcl::TRect& rect) override { rect = FLogRect; }

    int GetLeft() override { return FLogRect.Left; }
    int GetTop() override { return FLogRect.Top; }
    int GetWidth() override { return FLogRect.Right - FLogRect.Left; }
    int GetHeight() override { return FLogRect.Bottom - FLogRect.Top; }
    // Moves the rectangle, size kept; nothing when V is the current value.
    void SetLeft(int v) override;
    void SetTop(int v) override;
    // Right := Left + V (Bottom := Top + V), normalised: a negative value flips the
    // rectangle to the other side of Left (Top).
    void SetWidth(int v) override;
    void SetHeight(int v) override;
    // SetLeft, then SetTop: two changes.
    void MoveBy(int dx, int dy) override;

    // Left and Top inclusive, Right and Bottom exclusive.
    bool HitTest(const vcl::TPoint& logPoint) override;
    void DrawTo(vcl::TCanvas& canvas) override { TLabelObject::DrawTo(canvas); }

protected:
    // The label object's copy, then the rectangle (so the target's bounds change last).
    void AssignTo(vcl::TPersistent* dest) const override;
    // Nothing: descendants paint.
    void Paint() override {}

private:
    vcl::TRect FLogRect;
};

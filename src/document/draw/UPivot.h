#pragma once
// TPivot: a grab handle of a selected object, a small windowless control on the
// object's site. The object owns its handles, so they go when it goes. Handles of
// movable objects (and handles without object) are drawn by inverting their pixels.

#include "platform/ui/Control.h"

class TDrawObject;

class TPivot : public vcl::TControl {
    VCL_CLASS(TPivot, vcl::TControl)

    // No object, Size 5.
    explicit TPivot(vcl::TComponent* owner);
    // Owned by Obj and belonging to it; the cursor is Cursor, or the default one when
    // Obj is not movable.
    TPivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex);

    TDrawObject* Obj() const { return FObj; }
    int PivotIndex() const { return FPivotIndex; }
    int Size() const { return FSize; }
    void SetSize(int value) { FSize = value; }
    // Whether the handle has no object or its object is movable.
    virtual bool CanDrag();

protected:
    void Paint() override;
    // Nothing is hit while ghosts exist.
    bool HitTestClient(const vcl::TPoint& clientPoint) override;
    // Hands the press to the site with the handle's object and index and no modifiers.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    TDrawObject* FObj = nullptr;
    int FPivotIndex = 0;
    int FSize = 5;
};

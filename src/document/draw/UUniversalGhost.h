#pragma once
// TUniversalGhost: the base of the ghosts that edit an object. It works on a copy of
// the object (WorkCopy), draws the copy's outline, and on release writes the copy
// back into the object. Points that should land on snap targets go through
// SnapPoints / SnapPoint, which ask the snap hook of the layout editor.
//
// The ghost follows the object's destruction: when the object goes during the drag,
// nothing is written back.

#include "document/draw/UDrawObject.h"
#include "document/draw/UGhost.h"

#include "foundation/UWatchedPtr.h"

#include <climits>
#include <memory>

// The snap offset that means "no snap target" on an axis.
inline constexpr int NoSnap = INT_MAX;

class TUniversalGhost : public TGhost {
public:
    // WorkCopy := a copy of Obj (its class without owner, assigned from Obj); Target := Obj.
    TUniversalGhost(TDrawObject* obj, int pivotIndex);

    TDrawObject* WorkCopy() const { return FWorkCopy.get(); }
    TDrawObject* Target() const { return FTarget.Get(); }
    const vcl::TPoint& StartPoint() const { return FStartPoint; }
    int PivotIndex() const { return FPivotIndex; }
    // The undo caption; empty records no undo step.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption) { FCaption = caption; }

    void BeginDrag(const vcl::TPoint& startPoint) override;
    // The work copy's outline, when it answers the outline capability.
    void Draw() override;
    // Writes the work copy back into the target (ApplyingGhost set meanwhile); with a
    // caption, as one undo step in ActionHistory when the target changed.
    void EndDrag(vcl::TShiftState shift) override;

    // Delta := per axis the smallest snap offset the hook gives for Points[0..N], NoSnap
    // on an axis without any (and without a hook, or for N < 0).
    void SnapPoints(const vcl::TPoint* points, int n, vcl::TPoint& delta);
    // Q := P moved by its snap offset on each axis that has one.
    void SnapPoint(const vcl::TPoint& p, vcl::TPoint& q);

protected:
    void SetPivotIndex(int value) { FPivotIndex = value; }

private:
    std::unique_ptr<TDrawObject> FWorkCopy;
    TWatchedPtr<TDrawObject> FTarget;
    vcl::TPoint FStartPoint;
    int FPivotIndex;
    QString FCaption;
};

// Shows and selects an object that a create ghost drew and records it as one undo step "追加".
void PlaceDrawnObject(TDrawObject* obj);

// A create ghost drawing with the ghost TBase: the object creator puts the new object
// on the site hidden; the drag's write-back places it (PlaceDrawnObject), and an
// object never placed is freed with the ghost.
template <class TBase>
class TCreateGhostOf : public TBase {
public:
    using TBase::TBase;
    ~TCreateGhostOf() override
    {
        if (!FPlaced)
            delete this->Target();
    }

    bool Placed() const { return FPlaced; }

    // The write-back of TBase, then the object is placed.
    void EndDrag(vcl::TShiftState shift) override
    {
        TBase::EndDrag(shift);
        if (TDrawObject* obj = this->Target()) {
            FPlaced = true;
            PlaceDrawnObject(obj);
        }
    }

private:
    bool FPlaced = false;
};

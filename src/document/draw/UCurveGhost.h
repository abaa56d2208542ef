#pragma once
// TCurveGhost: drags one of the three points of an object that answers IDOCurve
// (pivot index 10 the start point, 11 the end point, 12 the bulge point). Moving an
// end stretches the arc symmetrically, or with Shift moves that end alone; moving the
// bulge point bends the arc freely or, in circle mode, lays it on a circle round the
// centre of the site's logical area, keeping the arc's length.
// TCurveCreateGhost: draws a new curve from its start to its end point. The object
// creator puts the object on the site hidden and asks for this ghost (pivot index -2);
// it becomes visible, selected and one undo step "追加" once it is placed, and is freed
// with the ghost otherwise.
// TDOCurveGhostDesigner: the three handles and the ghosts of every IDOCurve object.

#include "document/draw/UDesigner.h"
#include "document/draw/URectGhost.h"
#include "document/draw/UUniversalGhost.h"

class IDOCurve;

inline constexpr int StartPivotIndex = 10;
inline constexpr int EndPivotIndex = 11;
inline constexpr int BulgePivotIndex = 12;

// The red handle of the bulge point.
class TBulgePivot : public TRoundPivot {
public:
    TBulgePivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex);
};

class TCurveGhost : public TUniversalGhost {
public:
    // Caption "移動・サイズ変更".
    TCurveGhost(TDrawObject* obj, int pivotIndex);

    // Set only by the create ghost: a drag of the end point moves that point alone.
    bool Creating() const { return FCreating; }

    // The work copy's bulge edit begins.
    void BeginDrag(const vcl::TPoint& startPoint) override;
    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;
    // The work copy's bulge edit ends, then the work copy is written back.
    void EndDrag(vcl::TShiftState shift) override;

    // Lays the arc S-M-E with its length on the circle round C through P: W's end
    // points at the ends of the new arc, its bulge point P. The radius is at least 50.
    static void RecentreArc(IDOCurve& w, const vcl::TPoint& s, const vcl::TPoint& e, const vcl::TPoint& m,
                            const vcl::TPoint& p, const vcl::TPoint& c);

protected:
    void SetCreating(bool value) { FCreating = value; }

private:
    void DragEnd(IDOCurve& object, IDOCurve& copy, vcl::TShiftState shift, const vcl::TPoint& offset);
    void DragBulge(IDOCurve& object, IDOCurve& copy, vcl::TShiftState shift, const vcl::TPoint& offset);

    bool FCreating = false;
};

class TCurveCreateGhost : public TCreateGhostOf<TCurveGhost> {
public:
    using TCreateGhostOf<TCurveGhost>::TCreateGhostOf;

    // The end point follows the pointer; the site is deselected; both end points of
    // the object and of the work copy go to the snapped press point; no change step is
    // recorded and no bulge edit begins.
    void BeginDrag(const vcl::TPoint& startPoint) override;
};

class TDOCurveGhostDesigner : public TDODesigner {
public:
    // On a draw site, handles on the start, end and bulge point.
    bool CreatePivots(TDrawObject* obj) override;
    // -2 a create ghost, -1 a move ghost, 10 to 12 a curve ghost; other indexes are
    // left to the next designer.
    bool CreateGhost(TDrawObject* obj, int pivotIndex) override;
};

// Registers the curve designer, after the rectangle designer.
void RegisterCurveGhostDesigner();

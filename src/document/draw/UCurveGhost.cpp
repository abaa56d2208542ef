/*
 * Reshapes a curve by dragging its start, end or bulge point, and draws new curves. The designer
 * places the three pivots and chooses a ghost by pivot index. While dragging, DragBy reads the
 * points of the target and writes the results to the work copy, so each call starts from the
 * original points plus the offset and no error builds up. DragEnd moves the ends; DragBulge moves
 * the bulge point or, in circle mode, has RecentreArc bend the curve round the centre of the limit
 * rectangle.
 */
#include "document/draw/UCurveGhost.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/ULabelObject.h"
#include "document/draw/UMoveGhost.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include "imaging/UCurveUtil.h"

#include "platform/ui/Cursor.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

using vcl::TShiftStateFlag;

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;
// Arcs of this radius and more are drawn straight, so their length is the chord's.
constexpr int StraightArcRadius = 8000;
// Keeps the division by the radius in RecentreArc away from zero when the pointer reaches the
// centre.
constexpr double MinimumCircleRadius = 50.0;

struct TCurvePoints {
    vcl::TPoint Start;
    vcl::TPoint End;
    vcl::TPoint Bulge;
};

TCurvePoints PointsOf(IDOCurve& curve)
{
    TCurvePoints points;
    curve.GetStartPoint(points.Start);
    curve.GetEndPoint(points.End);
    curve.GetBulgePoint(points.Bulge);
    return points;
}

void SetPoints(IDOCurve& curve, const TCurvePoints& points)
{
    curve.SetStartPoint(points.Start);
    curve.SetEndPoint(points.End);
    curve.SetBulgePoint(points.Bulge);
}

double Distance(const vcl::TPoint& a, const vcl::TPoint& b)
{
    // Converted to double before subtracting, so distant coordinates cannot overflow.
    return std::hypot(double(a.X) - b.X, double(a.Y) - b.Y);
}

// The angle in 0 .. 2 pi.
double Normalized(double angle)
{
    // The remainder keeps the sign of the angle, hence the correction below: -pi/2 becomes 3 pi/2.
    angle = std::fmod(angle, TwoPi);
    return angle < 0 ? angle + TwoPi : angle;
}

// D with its component along the chord S-E reversed and its perpendicular one kept.
vcl::TPoint MirroredAlongChord(const vcl::TPoint& d, const vcl::TPoint& s, const vcl::TPoint& e)
{
    const int chordAngle = RoundOff(std::atan2(double(e.Y) - s.Y, double(e.X) - s.X) * 180.0 / std::numbers::pi);
    const vcl::TPoint origin{0, 0};
    // Turns the chord onto the x axis, where reversing the component along it is a change of sign,
    // then turns back. For a horizontal chord 3, 4 becomes -3, 4; for a vertical one it becomes 3,
    // -4.
    vcl::TPoint along = TurnPoint(d, -chordAngle, origin);
    along.X = -along.X;
    return TurnPoint(along, chordAngle, origin);
}

// Half the length of the arc S-M-E.
double HalfArcLength(const vcl::TPoint& s, const vcl::TPoint& e, const vcl::TPoint& m, int32_t bulge)
{
    // The sign of the bulge tells on which side of the chord the arc lies; swapping the ends for a
    // negative one lets both cases be measured in the same direction.
    const TArcInfo arc = bulge > 0 ? ArcFrom3Points(s, m, e) : ArcFrom3Points(e, m, s);
    if (arc.Radius == 0 || arc.Radius >= StraightArcRadius)
        return Distance(s, e) / 2;
    double end = arc.EndAngle;
    // An arc across the zero angle has an end smaller than its start: 350 to 10 degrees is counted
    // as 350 to 370, a sweep of 20.
    while (end < arc.StartAngle)
        end += TwoPi;
    return arc.Radius * (end - arc.StartAngle) / 2;
}

} // namespace

TBulgePivot::TBulgePivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex)
    : TRoundPivot(obj, cursor, pivotIndex, vcl::clRed)
{
}

TCurveGhost::TCurveGhost(TDrawObject* obj, int pivotIndex)
    : TUniversalGhost(obj, pivotIndex)
{
    SetCaption(QStringLiteral("移動・サイズ変更"));
}

void TCurveGhost::BeginDrag(const vcl::TPoint& startPoint)
{
    if (const vcl::TIntf<IDOCurve> copy = GetCapability<IDOCurve>(WorkCopy()))
        copy->BeginBulgeEdit();
    TUniversalGhost::BeginDrag(startPoint);
}

void TCurveGhost::EndDrag(vcl::TShiftState shift)
{
    // Closes the bulge edit that BeginDrag opened on the same work copy.
    if (const vcl::TIntf<IDOCurve> copy = GetCapability<IDOCurve>(WorkCopy()))
        copy->EndBulgeEdit();
    TUniversalGhost::EndDrag(shift);
}

void TCurveGhost::DragBy(vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const vcl::TIntf<IDOCurve> object = GetCapability<IDOCurve>(Target());
    const vcl::TIntf<IDOCurve> copy = GetCapability<IDOCurve>(WorkCopy());
    if (!object || !copy)
        return;
    if (PivotIndex() == BulgePivotIndex)
        DragBulge(*object, *copy, shift, offset);
    else
        DragEnd(*object, *copy, shift, offset);
}

void TCurveGhost::DragEnd(IDOCurve& object, IDOCurve& copy, vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const TCurvePoints o = PointsOf(object);
    const bool movesStart = PivotIndex() == StartPivotIndex;
    const auto setMoving = [&](const vcl::TPoint& p) { movesStart ? copy.SetStartPoint(p) : copy.SetEndPoint(p); };
    vcl::TPoint p = AddPoints(movesStart ? o.Start : o.End, offset);
    // Without movement there is no snapping, so a mere click does not shift the point.
    if (offset != vcl::TPoint{0, 0})
        SnapPoint(p, p);
    setMoving(p);
    // While a curve is being created only the dragged end follows; the mirroring below is for
    // existing curves.
    if (FCreating)
        return;
    if (shift.Contains(TShiftStateFlag::ssShift)) {
        // With Shift the other end and the bulge point stay put. All three are restored first,
        // since an earlier call without Shift may have moved the opposite end; the dragged end is
        // then set again.
        SetPoints(copy, o);
        setMoving(p);
        return;
    }
    // Otherwise the opposite end mirrors the movement along the chord and shares it across. With
    // ends 0, 0 and 100, 0, dragging the right one by 10, 5 without snapping gives -10, 5 and 110,
    // 5.
    const vcl::TPoint mirrored = AddPoints(movesStart ? o.End : o.Start, MirroredAlongChord(offset, o.Start, o.End));
    movesStart ? copy.SetEndPoint(mirrored) : copy.SetStartPoint(mirrored);
    copy.SetBulgePoint(o.Bulge);
}

void TCurveGhost::DragBulge(IDOCurve& object, IDOCurve& copy, vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const bool withShift = shift.Contains(TShiftStateFlag::ssShift);
    const bool withAlt = shift.Contains(TShiftStateFlag::ssAlt);
    // Without Alt the stored mode decides. Alt alone forces a plain bulge drag, and Alt with Shift
    // gives the opposite of the stored mode.
    bool circle = MoveSettings.CircumMove;
    if (withAlt)
        circle = withShift && !circle;
    const vcl::TIntf<IDOBulgeSnap> snap = GetCapability<IDOBulgeSnap>(WorkCopy());
    if (snap)
        snap->SetBulgeSnap(!circle);
    // Switches the bulge snap off on every way out, including the early return for circle mode.
    const auto snapOff = qScopeGuard([&snap] {
        if (snap)
            snap->SetBulgeSnap(false);
    });
    const TCurvePoints o = PointsOf(object);
    vcl::TPoint p = AddPoints(o.Bulge, offset);
    if (circle) {
        RecentreArc(copy, o.Start, o.End, o.Bulge, p, RectCenter(LimitRect()));
        return;
    }
    if (offset != vcl::TPoint{0, 0})
        SnapPoint(p, p);
    vcl::TPoint start;
    vcl::TPoint end;
    copy.GetStartPoint(start);
    copy.GetEndPoint(end);
    const int32_t bulge = CalcBulge(start, p, end);
    // The bulge may not exceed the shorter side of the limit rectangle, and its sign is kept: with
    // 900 x 550, a bulge of -700 becomes -550.
    const int32_t limit = std::min(std::abs(RectWidth(LimitRect())), std::abs(RectHeight(LimitRect())));
    // Widened first, because the absolute value of the smallest 32-bit number does not fit in 32
    // bits.
    if (std::abs(static_cast<int64_t>(bulge)) > limit)
        p = BulgePoint(start, end, bulge > 0 ? limit : -limit);
    // Writes the original ends along with the new bulge point, which also undoes any end movement
    // left in the copy.
    SetPoints(copy, TCurvePoints{o.Start, o.End, p});
}

void TCurveGhost::RecentreArc(IDOCurve& w, const vcl::TPoint& s, const vcl::TPoint& e, const vcl::TPoint& m,
                              const vcl::TPoint& p, const vcl::TPoint& c)
{
    const int32_t bulge = CalcBulge(s, m, e);
    // Half the arc's present length, which stays the same while the radius changes.
    const double half = HalfArcLength(s, e, m, bulge);
    const double r = std::max(Distance(p, c), MinimumCircleRadius);
    const double theta = std::atan2(double(p.Y) - c.Y, double(p.X) - c.X);
    TArcInfo arc;
    arc.CentreX = c.X;
    arc.CentreY = c.Y;
    arc.Radius = RoundOff(r);
    // The arc spreads equally to both sides of the pointer's direction, by length over radius: a
    // half length of 100 gives 0.5 radians at radius 200 and 1 radian at radius 100.
    arc.StartAngle = Normalized(theta - half / r);
    arc.EndAngle = Normalized(theta + half / r);
    vcl::TPoint first;
    vcl::TPoint middle;
    vcl::TPoint last;
    GetArcPoints(first, middle, last, arc);
    // Reverses the swap made in HalfArcLength, so the start stays the start when the bulge is
    // negative.
    w.SetStartPoint(bulge > 0 ? first : last);
    w.SetEndPoint(bulge > 0 ? last : first);
    w.SetBulgePoint(p);
}

void TCurveCreateGhost::BeginDrag(const vcl::TPoint& startPoint)
{
    TUniversalGhost::BeginDrag(startPoint);
    SetCreating(true);
    SetCaption(QString());
    // From here DragBy takes the DragEnd branch and moves the end point; the -2 the ghost was made
    // with names no point.
    SetPivotIndex(EndPivotIndex);
    Site()->SelectAll(false);
    vcl::TPoint q;
    SnapPoint(startPoint, q);
    // Target and copy both start as a curve of no length at the snapped point, because DragEnd
    // adds the offset to the target's points.
    for (TDrawObject* obj : {Target(), WorkCopy()}) {
        if (const vcl::TIntf<IDOCurve> curve = GetCapability<IDOCurve>(obj)) {
            curve->SetStartPoint(q);
            curve->SetEndPoint(q);
        }
    }
}

bool TDOCurveGhostDesigner::CreatePivots(TDrawObject* obj)
{
    const vcl::TIntf<IDOCurve> curve = GetCapability<IDOCurve>(obj);
    if (!curve)
        return false;
    // Without a site there is nowhere to put pivots, but the curve still counts as handled.
    if (TDrawSite* site = obj->Site()) {
        const TCurvePoints points = PointsOf(*curve);
        site->PlacePivot(new TLabelPivot(obj, vcl::crSizeWE, StartPivotIndex), points.Start);
        site->PlacePivot(new TLabelPivot(obj, vcl::crSizeWE, EndPivotIndex), points.End);
        site->PlacePivot(new TBulgePivot(obj, vcl::crSizeNS, BulgePivotIndex), points.Bulge);
    }
    return true;
}

bool TDOCurveGhostDesigner::CreateGhost(TDrawObject* obj, int pivotIndex)
{
    if (!GetCapability<IDOCurve>(obj))
        return false;
    // -2 draws a new curve, -1 moves the whole object, and the start to bulge indexes reshape it;
    // other values are declined.
    if (pivotIndex == -2)
        (new TCurveCreateGhost(obj, pivotIndex))->AddToList();
    else if (pivotIndex == -1)
        (new TMoveGhost(obj, pivotIndex))->AddToList();
    else if (pivotIndex >= StartPivotIndex && pivotIndex <= BulgePivotIndex)
        (new TCurveGhost(obj, pivotIndex))->AddToList();
    else
        return false;
    return true;
}

void RegisterCurveGhostDesigner()
{
    DesignerList->RegisterDesigner(new TDOCurveGhostDesigner());
}

/*
 * Moves an object by dragging: freely, along one axis, or round or towards the centre of the site,
 * turning it on the way if asked. At each step DragBy takes the target's bounds, which the drag
 * leaves alone, computes a new rectangle and a turn, and puts both on the work copy. On release
 * the base class finishes the move or, with Ctrl, a copy is placed. Settings choose the mode and
 * modifier keys alter it; Draw asks for the same flags, so the track shown fits the mode. A
 * simpler variant switches the special modes off.
 */
#include "document/draw/UMoveGhost.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"

#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"

#include <cmath>
#include <numbers>

using vcl::TShiftStateFlag;

TMoveSettings MoveSettings;

namespace {

double AngleOf(double dx, double dy)
{
    // atan2 covers all four quadrants and also answers 0 for dx and dy both 0, so a point on the
    // centre needs no special case.
    return std::atan2(dy, dx);
}

double AngleFrom(const vcl::TPoint& centre, const vcl::TPoint& p)
{
    return AngleOf(p.X - centre.X, p.Y - centre.Y);
}

double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

vcl::TRect Moved(vcl::TRect r, int dx, int dy)
{
    vcl::OffsetRect(r, dx, dy);
    return r;
}

} // namespace

TMoveGhost::TMoveGhost(TDrawObject* obj, int pivotIndex)
    : TUniversalGhost(obj, pivotIndex),
      FSettings(MoveSettings)
{
    SetCaption(QStringLiteral("移動"));
}

void TMoveGhost::GetMoveFlags(TMoveSettings& flags, vcl::TShiftState shift)
{
    // Each call starts from the settings again, so a key acts only while it is held. Alt alone
    // gives a free move, Alt with Shift toggles the circular move, and Shift alone toggles the
    // stepped angle in a circular move or the axis constraint in any other.
    flags = FSettings;
    const bool withShift = shift.Contains(TShiftStateFlag::ssShift);
    const bool withAlt = shift.Contains(TShiftStateFlag::ssAlt);
    if (withAlt && !withShift) {
        flags.CircumMove = false;
        flags.CircumPhased = false;
        flags.Parallel = false;
        flags.RotateMove = false;
    } else if (withAlt) {
        flags.CircumMove = !flags.CircumMove;
    } else if (withShift) {
        if (flags.CircumMove)
            flags.CircumPhased = !flags.CircumPhased;
        else
            flags.Parallel = !flags.Parallel;
    }
}

vcl::TPoint TMoveGhost::Centre() const
{
    return vcl::TPoint{Site()->LogWidth() / 2, Site()->LogHeight() / 2};
}

void TMoveGhost::DragBy(vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(Target());
    if (!bounds || !GetCapability<IDOEncloseBounds>(WorkCopy()))
        return;
    TMoveSettings flags;
    GetMoveFlags(flags, shift);
    vcl::TRect r0;
    bounds->GetEncloseBounds(r0);
    vcl::TRect r = Moved(r0, offset.X, offset.Y);
    SnapRect(r, offset);
    int turn = 0;
    if (flags.CircumMove) {
        const vcl::TPoint p = AddPoints(StartPoint(), offset);
        // Both circular modes start from r0 again and so discard the snapped rectangle.
        r = IsRadialDrag(p) ? RadialMove(r0, p) : CircleMove(r0, p, flags, turn);
    } else if (flags.Parallel) {
        ConstrainToAxis(r0, r);
    }
    vcl::TPoint inside;
    // The limit is applied after snapping and the move modes, since each of them could push the
    // rectangle outside.
    GetKeepInsideOffset(r, LimitRect(), inside);
    vcl::OffsetRect(r, inside.X, inside.Y);
    // Measured after the limit correction, so that the turn belongs to the position the object
    // really gets.
    if (!flags.CircumMove && flags.RotateMove)
        turn = AngleAroundCentre(r0, r);
    ApplyToWorkCopy(r, turn);
}

void TMoveGhost::SnapRect(vcl::TRect& r, const vcl::TPoint& offset)
{
    if (offset == vcl::TPoint{0, 0})
        return;
    const vcl::TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Right, r.Top}};
    vcl::TPoint delta;
    SnapPoints(corners, 3, delta);
    // An axis without a snap keeps the dragged position while the other may still snap.
    vcl::OffsetRect(r, delta.X == NoSnap ? 0 : delta.X, delta.Y == NoSnap ? 0 : delta.Y);
}

bool TMoveGhost::IsRadialDrag(const vcl::TPoint& p) const
{
    const vcl::TPoint c = Centre();
    const double px = p.X - c.X;
    const double py = p.Y - c.Y;
    const double r = std::hypot(px, py);
    const double r0 = std::hypot(StartPoint().X - c.X, StartPoint().Y - c.Y);
    // Turning the pointer by this angle puts it on the ray through the start point at its own
    // distance. The gap between the two positions is the movement round the centre, and r - r0 the
    // movement along the ray. With the centre at (0, 0) and the start at (100, 0), the pointer
    // (150, 10) gives about 10 against 50, so the drag is radial.
    const double back = AngleFrom(c, StartPoint()) - AngleOf(px, py);
    const double bx = px * std::cos(back) - py * std::sin(back);
    const double by = px * std::sin(back) + py * std::cos(back);
    return std::hypot(px - bx, py - by) < std::fabs(r - r0);
}

vcl::TRect TMoveGhost::RadialMove(const vcl::TRect& r0, const vcl::TPoint& p) const
{
    const vcl::TPoint c = Centre();
    // The object follows its own ray from the centre, not the pointer's; only the change in the
    // pointer's distance counts. An object centre 30 right of and 40 below the site's centre, with
    // a change of 11, moves by 6.6 and 8.8, truncated to 6 and 8.
    const double phi = AngleFrom(c, RectCenter(r0));
    const double along = std::hypot(p.X - c.X, p.Y - c.Y) - std::hypot(StartPoint().X - c.X, StartPoint().Y - c.Y);
    return Moved(r0, static_cast<int>(std::trunc(std::cos(phi) * along)),
                 static_cast<int>(std::trunc(std::sin(phi) * along)));
}

vcl::TRect TMoveGhost::CircleMove(const vcl::TRect& r0, const vcl::TPoint& p, const TMoveSettings& flags,
                                  int& turn) const
{
    const vcl::TPoint c = Centre();
    const vcl::TPoint centre = RectCenter(r0);
    const double qx = centre.X - c.X;
    const double qy = centre.Y - c.Y;
    const double position = AngleOf(qx, qy);
    // The object's angle plus the angle swept by the pointer, so the object does not jump to the
    // pointer when the drag begins.
    double e = AngleFrom(c, p) - AngleFrom(c, StartPoint()) + position;
    // A step of 0 degrees would divide by zero: the position then moves freely.
    if (flags.CircumPhased && flags.PhaseAngle != 0) {
        // The step takes the sign of e, so rounding to the nearest step works alike on both sides
        // of 0. With 15 degrees, 50 becomes 15 * trunc(57.5 / 15) = 45, and -50 becomes -45.
        const double s = std::copysign(Radians(flags.PhaseAngle), e);
        e = s * std::trunc((e + s / 2) / s);
    }
    // Taken after the stepping, so that the turn matches the stepped position. The steps count
    // from angle 0, not from where the object started.
    const double sweep = e - position;
    const int nx = static_cast<int>(std::trunc(qx * std::cos(sweep) - qy * std::sin(sweep)));
    const int ny = static_cast<int>(std::trunc(qx * std::sin(sweep) + qy * std::cos(sweep)));
    turn = flags.CircumRotate ? RoundOff(Degrees(sweep)) : 0;
    // The rotated centre minus the old one gives the shift: a centre 100 to the right, swept by 90
    // degrees, moves by (-100, 100).
    return Moved(r0, nx - static_cast<int>(qx), ny - static_cast<int>(qy));
}

void TMoveGhost::ConstrainToAxis(const vcl::TRect& r0, vcl::TRect& r)
{
    // The whole rectangle moves back, so that its centre stays right for what follows.
    if (std::abs(r.Top - r0.Top) < std::abs(r.Left - r0.Left))
        vcl::OffsetRect(r, 0, r0.Top - r.Top);
    else
        vcl::OffsetRect(r, r0.Left - r.Left, 0);
}

int TMoveGhost::AngleAroundCentre(const vcl::TRect& r0, const vcl::TRect& r) const
{
    const vcl::TPoint c = Centre();
    // Both angles come from atan2, so a move from 170 to -170 degrees gives -340, which is the
    // same direction as 20.
    return RoundOff(Degrees(AngleFrom(c, RectCenter(r)) - AngleFrom(c, RectCenter(r0))));
}

void TMoveGhost::ApplyToWorkCopy(const vcl::TRect& r, int turn)
{
    const vcl::TIntf<IDORotate> targetAngle = GetCapability<IDORotate>(Target());
    const vcl::TIntf<IDORotate> copyAngle = GetCapability<IDORotate>(WorkCopy());
    const bool turns = targetAngle && copyAngle;
    // The copy goes back to the target's angle before its bounds are read, because the previous
    // step may have turned it and so changed those bounds. Turns therefore do not add up from step
    // to step.
    if (turns)
        copyAngle->SetAngle(targetAngle->GetAngle());
    const vcl::TIntf<IDOEncloseBounds> copyBounds = GetCapability<IDOEncloseBounds>(WorkCopy());
    vcl::TRect w;
    copyBounds->GetEncloseBounds(w);
    // The distance is taken from the copy's present bounds, wherever the previous step left it.
    // The turn follows the move, since r was computed for the unturned object.
    copyBounds->MoveBy(r.Left - w.Left, r.Top - w.Top);
    if (!turns || turn == 0)
        return;
    const int angle = targetAngle->GetAngle() + turn;
    if (const vcl::TIntf<IDORotateTo> rotateTo = GetCapability<IDORotateTo>(WorkCopy()))
        rotateTo->RotateTo(angle);
    else
        copyAngle->SetAngle(angle);
}

void TMoveGhost::EndDrag(vcl::TShiftState shift)
{
    const vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(Target());
    const vcl::TIntf<IDOEncloseBounds> copyBounds = GetCapability<IDOEncloseBounds>(WorkCopy());
    if (!bounds || !copyBounds)
        return;
    vcl::TRect from;
    vcl::TRect to;
    bounds->GetEncloseBounds(from);
    copyBounds->GetEncloseBounds(to);
    // A drag that ends with the same top left corner changes nothing and, even with Ctrl, makes no
    // copy.
    if (from.Left == to.Left && from.Top == to.Top)
        return;
    if (shift.Contains(TShiftStateFlag::ssCtrl))
        CommitCopy();
    else
        TUniversalGhost::EndDrag(shift);
}

void TMoveGhost::CommitCopy()
{
    TDrawSite* site = Site();
    Target()->SetSelected(false);
    std::unique_ptr<TDrawObject> copy = CloneObject();
    // The site becomes the owner before the unique_ptr lets go, so the copy is never without an
    // owner.
    site->InsertComponent(copy.get());
    TDrawObject* placed = copy.release();
    site->AddObject(placed);
    // Without a history the copy is still placed, but no undo step is recorded.
    if (ActionHistory) {
        auto action = std::make_unique<TDOAddAction>(placed);
        action->SetCaption(QStringLiteral("ドラッグコピー"));
        ActionHistory->Add(std::move(action));
    }
}

std::unique_ptr<TDrawObject> TMoveGhost::CloneObject()
{
    // The work copy is cloned, not the target, because it carries the dragged position and angle.
    return CloneDrawObject(*WorkCopy());
}

void TMoveGhost::Draw()
{
    TMoveSettings flags;
    GetMoveFlags(flags, GetShiftState());
    if (flags.CircumMove) {
        if (const vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(Target()))
            DrawTrack(*bounds);
    }
    TUniversalGhost::Draw();
}

void TMoveGhost::DrawTrack(IDOEncloseBounds& bounds)
{
    vcl::TCanvas& canvas = *Site()->GetDrawCanvas();
    vcl::TRect r;
    // These are the target's bounds, so the circle and the ray stay still while the work copy
    // moves.
    bounds.GetEncloseBounds(r);
    const vcl::TPoint c = Centre();
    const vcl::TPoint centre = RectCenter(r);
    const int radius = RoundOff(std::hypot(centre.X - c.X, centre.Y - c.Y));
    const double direction = AngleFrom(c, centre);
    const int length = 2 * (Site()->LogWidth() / 2);
    const vcl::TPenStyle style = canvas.Pen()->Style();
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDash);
    canvas.Ellipse(c.X - radius, c.Y - radius, c.X + radius, c.Y + radius);
    canvas.MoveTo(c.X, c.Y);
    canvas.LineTo(c.X + RoundOff(std::cos(direction) * length), c.Y + RoundOff(std::sin(direction) * length));
    // The inherited Draw follows on the same site, so the dashed style must not remain on the pen.
    canvas.Pen()->SetStyle(style);
}

void TSimpleMoveGhost::GetMoveFlags(TMoveSettings& flags, vcl::TShiftState)
{
    // CircumPhased may keep its value, as it is read only in a circular move.
    flags = Settings();
    flags.CircumMove = false;
    flags.Parallel = false;
    flags.RotateMove = false;
    flags.CircumRotate = false;
}

void TSimpleMoveGhost::EndDrag(vcl::TShiftState)
{
    // The empty shift state hides Ctrl, so this ghost moves the object and never drops a copy.
    TMoveGhost::EndDrag(vcl::TShiftState());
}

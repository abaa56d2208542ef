/*
 * Turns the work copy by the angle between two rays from the centre of its enclosing bounds, one
 * to the press point and one to the pointer, and adds that angle to the target's own, so repeated
 * moves do not accumulate.
 */
#include "document/draw/URotateGhost.h"

#include "foundation/UGeometry.h"

#include "platform/text/MathUtil.h"

#include <cmath>
#include <numbers>

TRotateGhost::TRotateGhost(TDrawObject* obj, int pivotIndex)
    : TUniversalGhost(obj, pivotIndex)
{
    SetCaption(QStringLiteral("回転"));
}

int SnapAngleTo45(int angle)
{
    return (angle >= 0 ? (angle + 22) / 45 : (angle - 22) / 45) * 45;
}

void TRotateGhost::DragBy(vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const vcl::TIntf<IDOEncloseBounds> copyBounds = GetCapability<IDOEncloseBounds>(WorkCopy());
    const vcl::TIntf<IDORotate> targetAngle = GetCapability<IDORotate>(Target());
    const vcl::TIntf<IDORotate> copyAngle = GetCapability<IDORotate>(WorkCopy());
    if (!copyBounds || !targetAngle || !copyAngle)
        return;
    vcl::TRect r;
    copyBounds->GetEncloseBounds(r);
    const vcl::TPoint c = RectCenter(r);
    const vcl::TPoint s = StartPoint();
    // The y axis points down, so a positive sweep is clockwise. From 30 degrees, dragging from
    // right of the centre to straight below it adds 90 and gives 120; with Shift that becomes 135.
    const double sweep = std::atan2(s.Y + offset.Y - c.Y, s.X + offset.X - c.X) - std::atan2(s.Y - c.Y, s.X - c.X);
    int angle = targetAngle->GetAngle() + static_cast<int>(vcl::Round(sweep * 180.0 / std::numbers::pi));
    if (shift.Contains(vcl::TShiftStateFlag::ssShift))
        angle = SnapAngleTo45(angle);
    copyAngle->SetAngle(angle);
}

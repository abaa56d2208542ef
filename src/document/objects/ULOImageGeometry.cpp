/*
 * Derives hit test, bounds and resizing of a turned rectangle from one polygon, so that they agree
 * with the drawn outline. Each query moves the rotator's centre to the rectangle's current centre
 * first, so callers need not keep it up to date but must accept that it changes.
 */
#include "document/objects/ULOImageGeometry.h"

#include "document/draw/UDOUtil.h"

#include "foundation/UGeometry.h"

#include "platform/graphics/Region.h"
#include "platform/text/MathUtil.h"

#include <utility>

namespace {

vcl::HRGN TurnedRectRegion(TRotator& rotator, const vcl::TRect& logRect)
{
    TStroke stroke;
    GetTurnedRectStroke(rotator, logRect, logRect, stroke);
    const std::span<const vcl::TPoint> points = std::as_const(stroke).Points();
    return vcl::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), vcl::ALTERNATE);
}

} // namespace

void GetTurnedRectStroke(TRotator& rotator, const vcl::TRect& logRect, const vcl::TRect& rect, TStroke& stroke)
{
    stroke.SetRect(rect);
    // The centre must be set before the transform, as it may still belong to an earlier position
    // of the object.
    rotator.Center = RectCenter(logRect);
    Transform(rotator, stroke);
}

bool TurnedRectContains(TRotator& rotator, const vcl::TRect& logRect, const vcl::TPoint& point)
{
    return vcl::PtInRegion(TurnedRectRegion(rotator, logRect), point.X, point.Y);
}

vcl::TRect TurnedRectBounds(TRotator& rotator, const vcl::TRect& logRect)
{
    vcl::TRect box;
    vcl::GetRgnBox(TurnedRectRegion(rotator, logRect), box);
    return box;
}

void SetTurnedEncloseSize(TLORectBase& object, TRotator& rotator, int width, int height)
{
    if (rotator.Angle() == 0) {
        object.SetWidth(width);
        object.SetHeight(height);
        return;
    }
    // Measured before either side changes, since a new width would alter the bounds that the
    // height's ratio needs. With an object of 200 x 100 and bounds of 100 x 200, asking for 50 x
    // 100 gives a width of 200 * 50 / 100 = 100 and a height of 100 * 100 / 200 = 50.
    const vcl::TRect e = TurnedRectBounds(rotator, object.LogRect());
    if (RectWidth(e) != 0)
        object.SetWidth(vcl::MulDiv(object.GetWidth(), width, RectWidth(e)));
    if (RectHeight(e) != 0)
        object.SetHeight(vcl::MulDiv(object.GetHeight(), height, RectHeight(e)));
}

vcl::TSize FitPictureSize(const vcl::TPicture& picture, const vcl::TRect& logRect, bool onDrawSite)
{
    vcl::TSize natural;
    GetImageObjectSize(picture, natural);
    // An object not yet sized has no square to fit into.
    if (!onDrawSite || RectWidth(logRect) == 0 || RectHeight(logRect) == 0)
        return natural;
    // The square lets a picture of the other orientation keep the longer side: in a rectangle of
    // 100 x 50 the square is 100 x 100, and a picture of 200 x 400 becomes 50 x 100, not 25 x 50.
    const vcl::TRect square = CenterFillRect(vcl::TRect{0, 0, 1, 1}, logRect);
    const vcl::TRect fitted = CenterFitRect(vcl::TRect{0, 0, natural.cx, natural.cy}, square);
    return vcl::TSize{RectWidth(fitted), RectHeight(fitted)};
}

#include "document/UDOUtil.h"

#include "foundation/UGeometry.h"

namespace {

constexpr int KeepInsideMargin = 10;

int KeepInside(int centre, int low, int high)
{
    if (centre < low + KeepInsideMargin)
        return low - centre + KeepInsideMargin;
    if (centre > high - KeepInsideMargin)
        return high - centre - KeepInsideMargin;
    return 0;
}

} // namespace

void GetKeepInsideOffset(const vcl::TRect& r, const vcl::TRect& limit, vcl::TPoint& d)
{
    const vcl::TPoint c = RectCenter(r);
    d = vcl::TPoint{KeepInside(c.X, limit.Left, limit.Right), KeepInside(c.Y, limit.Top, limit.Bottom)};
}

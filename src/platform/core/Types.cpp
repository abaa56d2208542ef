/*
 * Tests, combines and changes rectangles without keeping any state between calls. Intersection and
 * union both decide emptiness through IsRectEmpty, so a rectangle with reversed edges counts as
 * empty there. The moving and widening helpers use the wrapping arithmetic of the header, so
 * overflow stays defined.
 */
#include "platform/core/Types.h"

#include <algorithm>

namespace vcl {

bool IsRectEmpty(const TRect& rect)
{
    return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}

bool EqualRect(const TRect& a, const TRect& b)
{
    return a == b;
}

bool IntersectRect(TRect& dst, const TRect& src1, const TRect& src2)
{
    // Worked out before dst is written, so dst may also be one of the sources. Right 10 against
    // Left 10 gives zero width, so rectangles that merely touch do not intersect.
    const TRect common{std::max(src1.Left, src2.Left), std::max(src1.Top, src2.Top),
                       std::min(src1.Right, src2.Right), std::min(src1.Bottom, src2.Bottom)};
    if (IsRectEmpty(src1) || IsRectEmpty(src2) || IsRectEmpty(common)) {
        dst = TRect{};
        return false;
    }
    dst = common;
    return true;
}

bool UnionRect(TRect& dst, const TRect& src1, const TRect& src2)
{
    const bool empty1 = IsRectEmpty(src1);
    const bool empty2 = IsRectEmpty(src2);
    if (empty1 && empty2) {
        dst = TRect{};
        return false;
    }
    if (empty1)
        dst = src2;
    else if (empty2)
        dst = src1;
    else
        dst = TRect{std::min(src1.Left, src2.Left), std::min(src1.Top, src2.Top),
                    std::max(src1.Right, src2.Right), std::max(src1.Bottom, src2.Bottom)};
    return true;
}

bool PtInRect(const TRect& rect, const TPoint& point)
{
    return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

bool OffsetRect(TRect& rect, int32_t dx, int32_t dy)
{
    rect.Left = WrapAdd(rect.Left, dx);
    rect.Right = WrapAdd(rect.Right, dx);
    rect.Top = WrapAdd(rect.Top, dy);
    rect.Bottom = WrapAdd(rect.Bottom, dy);
    return true;
}

bool InflateRect(TRect& rect, int32_t dx, int32_t dy)
{
    // Shrinking can reverse the edges: Left 0 and Right 4 with dx -3 become 3 and 1, which
    // IsRectEmpty reports as empty.
    rect.Left = WrapSub(rect.Left, dx);
    rect.Right = WrapAdd(rect.Right, dx);
    rect.Top = WrapSub(rect.Top, dy);
    rect.Bottom = WrapAdd(rect.Bottom, dy);
    return true;
}

} // namespace vcl

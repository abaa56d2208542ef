#include "foundation/UGeometry.h"

#include "platform/text/MathUtil.h"

#include <utility>

using vcl::TPoint;
using vcl::TRect;

namespace {

// The middle of a and b rounded toward zero; the sum is taken in 64 bits.
int32_t Middle(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

// Value raised to low when below it, then lowered to high when the given value exceeds high.
int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    int32_t result = value;
    if (value < low)
        result = low;
    if (value > high)
        result = high;
    return result;
}

TRect SizedAt(const TRect& rect, int32_t width, int32_t height)
{
    return LogRect(rect.Left, rect.Top, vcl::WrapAdd(rect.Left, width), vcl::WrapAdd(rect.Top, height));
}

} // namespace

TPoint LogPoint(int32_t x, int32_t y)
{
    return TPoint{x, y};
}

TRect LogRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return TRect{left, top, right, bottom};
}

int32_t RectWidth(const TRect& rect)
{
    return vcl::WrapSub(rect.Right, rect.Left);
}

int32_t RectHeight(const TRect& rect)
{
    return vcl::WrapSub(rect.Bottom, rect.Top);
}

TPoint RectCenter(const TRect& rect)
{
    return TPoint{Middle(rect.Left, rect.Right), Middle(rect.Top, rect.Bottom)};
}

TRect CenterRectOn(const TRect& rect, const TPoint& point)
{
    const TPoint center = RectCenter(rect);
    TRect result = rect;
    vcl::OffsetRect(result, vcl::WrapSub(point.X, center.X), vcl::WrapSub(point.Y, center.Y));
    return result;
}

TRect AspectFitRect(const TRect& rect, int32_t width, int32_t height)
{
    const int32_t sourceWidth = RectWidth(rect);
    const int32_t sourceHeight = RectHeight(rect);
    int32_t fitWidth = vcl::MulDiv(sourceWidth, height, sourceHeight);
    int32_t fitHeight = height;
    if (width < fitWidth) {
        fitHeight = vcl::MulDiv(sourceHeight, width, sourceWidth);
        fitWidth = width;
    }
    return SizedAt(rect, fitWidth, fitHeight);
}

TRect AspectFillRect(const TRect& rect, int32_t width, int32_t height)
{
    const int32_t sourceWidth = RectWidth(rect);
    const int32_t sourceHeight = RectHeight(rect);
    int32_t fillWidth = vcl::MulDiv(height, sourceWidth, sourceHeight);
    int32_t fillHeight = height;
    if (fillWidth < width) {
        fillHeight = vcl::MulDiv(width, sourceHeight, sourceWidth);
        fillWidth = width;
    }
    return SizedAt(rect, fillWidth, fillHeight);
}

TRect CenterFitRect(const TRect& rect, const TRect& bounds)
{
    return CenterRectOn(AspectFitRect(rect, RectWidth(bounds), RectHeight(bounds)), RectCenter(bounds));
}

TRect CenterFillRect(const TRect& rect, const TRect& bounds)
{
    return CenterRectOn(AspectFillRect(rect, RectWidth(bounds), RectHeight(bounds)), RectCenter(bounds));
}

TRect& NormalizeRect(TRect& rect)
{
    if (rect.Right < rect.Left)
        std::swap(rect.Left, rect.Right);
    if (rect.Bottom < rect.Top)
        std::swap(rect.Top, rect.Bottom);
    return rect;
}

bool RectInRect(const TRect& a, const TRect& b)
{
    TRect common;
    vcl::IntersectRect(common, a, b);
    return vcl::EqualRect(a, common);
}

TPoint AddPoints(const TPoint& a, const TPoint& b)
{
    return TPoint{vcl::WrapAdd(a.X, b.X), vcl::WrapAdd(a.Y, b.Y)};
}

TPoint ClampPointToRect(const TPoint& point, const TRect& rect)
{
    return TPoint{Clamp(point.X, rect.Left, rect.Right), Clamp(point.Y, rect.Top, rect.Bottom)};
}

#pragma once
// The platform's coordinate records and the rectangle helpers with Win32's rules:
// a rectangle includes its left and top edges and excludes its right and bottom
// ones, and it is empty when its width or height is zero or negative.

#include <cstdint>

namespace vcl {

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int32_t cx = 0;
    int32_t cy = 0;

    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

// Dst := the common part of Src1 and Src2; (0, 0, 0, 0) and false when they do not
// overlap or either of them is empty.
bool IntersectRect(TRect& dst, const TRect& src1, const TRect& src2);
// Dst := the smallest rectangle holding both; an empty source is ignored; (0, 0, 0, 0)
// and false when both are empty.
bool UnionRect(TRect& dst, const TRect& src1, const TRect& src2);
bool EqualRect(const TRect& a, const TRect& b);
bool IsRectEmpty(const TRect& rect);
// Whether Point lies inside Rect (left and top edges inside, right and bottom outside).
bool PtInRect(const TRect& rect, const TPoint& point);
// Moves Rect by (DX, DY). Coordinates wrap around at 32 bits as Win32's do.
bool OffsetRect(TRect& rect, int32_t dx, int32_t dy);
// Widens Rect by DX on the left and right and by DY at the top and bottom (negative values shrink it).
bool InflateRect(TRect& rect, int32_t dx, int32_t dy);

// A + B wrapping around at 32 bits, the way 32-bit coordinate arithmetic behaves on the platform.
constexpr int32_t WrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

} // namespace vcl

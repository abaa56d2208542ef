#pragma once
// Regions in device units, as GDI keeps them: sets of pixels described by rectangles
// that include their left and top edges and exclude their right and bottom ones.

#include "platform/core/Types.h"

#include <QRegion>

#include <memory>

namespace vcl {

// Region complexity, as the region routines answer it.
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// Combine modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

class TRegionObject {
public:
    TRegionObject() = default;
    explicit TRegionObject(QRegion region) : Region(std::move(region)) {}
    QRegion Region;
};
using HRGN = std::shared_ptr<TRegionObject>;

// NULLREGION, SIMPLEREGION or COMPLEXREGION of a region.
int RegionComplexity(const QRegion& region);

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const TRect& rect);
// The ellipse inscribed in the rectangle: in each row, the pixels whose centres lie
// inside it.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const TRect& rect);
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
// Replaces the region with a rectangle.
bool SetRectRgn(const HRGN& region, int left, int top, int right, int bottom);
// Dest := Src1 op Src2 (RGN_COPY takes Src1 alone); the complexity of the result, or
// RGN_ERROR for a null region or an unknown mode (Dest is then unchanged).
int CombineRgn(const HRGN& dest, const HRGN& src1, const HRGN& src2, int mode);
bool PtInRegion(const HRGN& region, int x, int y);
bool RectInRegion(const HRGN& region, const TRect& rect);
bool EqualRgn(const HRGN& a, const HRGN& b);
// The bounding rectangle and the complexity; (0, 0, 0, 0) for an empty region.
int GetRgnBox(const HRGN& region, TRect& box);
int OffsetRgn(const HRGN& region, int dx, int dy);

// The pixel rows of an ellipse inscribed in a device rectangle (left/top included,
// right/bottom excluded), as a region.
QRegion EllipseRegion(const QRect& box);
// The same ellipse's rows that fall within the rows of Within.
QRegion EllipseRegion(const QRect& box, const QRect& within);
QRect ToQRect(const TRect& rect);
TRect ToTRect(const QRect& rect);

} // namespace vcl

/*
 * Builds, combines and queries pixel regions held in shared TRegionObject handles, with QRegion
 * doing the set arithmetic. The creating functions sort swapped edges or build row bands, then
 * wrap the result in a new object. Later calls change that object in place, so everyone holding
 * the same HRGN sees the change. Combining, offsetting and measuring answer with the complexity
 * class that RegionComplexity derives from the rectangle count.
 */
#include "platform/graphics/Region.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vcl {

QRect ToQRect(const TRect& r)
{
    // QRect's corner constructor takes the last included pixel, hence the subtractions: Left 2 and
    // Right 5 cover columns 2 to 4, a width of 3.
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

TRect ToTRect(const QRect& r)
{
    // An empty QRect loses its position here and becomes all zeros, which is how GetRgnBox gets
    // its zero box.
    if (r.isEmpty())
        return TRect{};
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

int RegionComplexity(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion EllipseRegion(const QRect& box)
{
    return EllipseRegion(box, box);
}

QRegion EllipseRegion(const QRect& box, const QRect& within)
{
    QRegion region;
    // Only the rows are limited by within. Centre and radii still come from box, so a partial
    // ellipse matches the same rows of the full one.
    const int top = std::max(box.top(), within.top()), bottom = std::min(box.bottom(), within.bottom());
    if (box.isEmpty() || top > bottom)
        return region;
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    std::vector<QRect> rows;
    rows.reserve(static_cast<size_t>(bottom - top + 1));
    for (int y = top; y <= bottom; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        const double t = 1.0 - dy * dy;
        if (t < 0)
            continue;
        // For a 4 by 4 box at (0, 0), row 0 has t = 0.4375 and half about 1.32, giving columns 1
        // to 2; row 1 gives columns 0 to 3.
        const double half = a * std::sqrt(t);
        // Pixels whose centres x + 0.5 lie in [cx - half, cx + half].
        const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
        const int x1 = static_cast<int>(std::floor(cx + half - 0.5));
        if (x1 >= x0)
            rows.emplace_back(x0, y, x1 - x0 + 1, 1);
    }
    // Merge equal neighbouring rows into bands, as the region form requires.
    std::vector<QRect> bands;
    for (const QRect& r : rows) {
        // Rows without a pixel centre were skipped, so equal spans merge only when they also touch
        // vertically.
        if (!bands.empty() && bands.back().left() == r.left() && bands.back().right() == r.right() &&
            bands.back().bottom() + 1 == r.top())
            bands.back().setBottom(r.bottom());
        else
            bands.push_back(r);
    }
    region.setRects(bands.data(), static_cast<int>(bands.size()));
    return region;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto region = std::make_shared<TRegionObject>();
    SetRectRgn(region, left, top, right, bottom);
    return region;
}

HRGN CreateRectRgnIndirect(const TRect& rect)
{
    return CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    // Swapped edges are sorted first. Equal edges make an empty box, and the caller gets an empty
    // region, not a null handle.
    const QRect box(QPoint(std::min(left, right), std::min(top, bottom)),
                    QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    return std::make_shared<TRegionObject>(EllipseRegion(box));
}

HRGN CreateEllipticRgnIndirect(const TRect& rect)
{
    return CreateEllipticRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode)
{
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].X, points[i].Y);
    return std::make_shared<TRegionObject>(
        count >= 3 ? QRegion(polygon, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill) : QRegion());
}

bool SetRectRgn(const HRGN& region, int left, int top, int right, int bottom)
{
    if (!region)
        return false;
    const int l = std::min(left, right), r = std::max(left, right);
    const int t = std::min(top, bottom), b = std::max(top, bottom);
    region->Region = (r > l && b > t) ? QRegion(l, t, r - l, b - t) : QRegion();
    return true;
}

int CombineRgn(const HRGN& dest, const HRGN& src1, const HRGN& src2, int mode)
{
    if (!dest || !src1 || (mode != RGN_COPY && !src2))
        return RGN_ERROR;
    // dest may be the same object as a source: each result is computed as a separate QRegion
    // before it is assigned.
    switch (mode) {
    case RGN_AND: dest->Region = src1->Region.intersected(src2->Region); break;
    case RGN_OR: dest->Region = src1->Region.united(src2->Region); break;
    case RGN_XOR: dest->Region = src1->Region.xored(src2->Region); break;
    case RGN_DIFF: dest->Region = src1->Region.subtracted(src2->Region); break;
    case RGN_COPY: dest->Region = src1->Region; break;
    default: return RGN_ERROR;
    }
    return RegionComplexity(dest->Region);
}

bool PtInRegion(const HRGN& region, int x, int y)
{
    return region && region->Region.contains(QPoint(x, y));
}

bool RectInRegion(const HRGN& region, const TRect& rect)
{
    return region && !IsRectEmpty(rect) && region->Region.intersects(ToQRect(rect));
}

bool EqualRgn(const HRGN& a, const HRGN& b)
{
    // Two null handles do not compare equal.
    return a && b && a->Region == b->Region;
}

int GetRgnBox(const HRGN& region, TRect& box)
{
    if (!region)
        return RGN_ERROR;
    box = ToTRect(region->Region.boundingRect());
    return RegionComplexity(region->Region);
}

int OffsetRgn(const HRGN& region, int dx, int dy)
{
    if (!region)
        return RGN_ERROR;
    region->Region.translate(dx, dy);
    return RegionComplexity(region->Region);
}

} // namespace vcl

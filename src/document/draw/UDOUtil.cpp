/*
 * Geometry helpers for placing, scaling and hit-testing draw objects. Those that move or resize
 * reach an object through its enclose-bounds capability and skip objects that do not answer it.
 * Site-dependent sizes and positions are computed in device pixels and converted by the site's
 * DevToLog, so they follow its current scale.
 */
#include "document/draw/UDOUtil.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSite.h"
#include "foundation/UGeometry.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Mapping.h"
#include "platform/pictures/Picture.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int KeepInsideMargin = 10;
// A picture is placed as if printed at this resolution, each side at least MinImageObjectSide.
constexpr int ImageObjectDPI = 180;
constexpr int LogUnitsPerInch = 254;
constexpr int MinImageObjectSide = 30;
// The thinnest visible pen, and what widens a hit-test pen: device pixels on a draw
// site, logical units elsewhere.
constexpr int VisiblePenPixels = 2;
constexpr int HitTestPixels = 1;
constexpr int HitTestUnitsOffSite = 3;

// Returns the shift that brings a centre at least the margin inside the range, or 0. For 0 to
// 1000, a centre of 4 gives 6 and lands on 10, and 1005 gives -15 and lands on 990. In a range too
// narrow for both margins the low side is tested first and wins.
int KeepInside(int centre, int low, int high)
{
    if (centre < low + KeepInsideMargin)
        return low - centre + KeepInsideMargin;
    if (centre > high - KeepInsideMargin)
        return high - centre - KeepInsideMargin;
    return 0;
}

// Calls Action with the enclose-bounds capability and the bounds of each object that answers it.
template <class Action>
void ForEachEnclosed(const TDOList& list, const Action& action)
{
    for (TDrawObject* obj : list) {
        const vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(obj);
        if (!enclose)
            continue;
        // Read once before the action, so the action works from the bounds as they were before it
        // moves anything.
        vcl::TRect bounds;
        enclose->GetEncloseBounds(bounds);
        action(*enclose, bounds);
    }
}

// From must have a non-zero width and height, as both are divisors. With From spanning 100 to 300
// and To spanning 0 to 100, X 150 becomes 0 + 50 * 100 / 200 = 25.
vcl::TPoint MapPointBetweenRects(const vcl::TPoint& p, const vcl::TRect& from, const vcl::TRect& to)
{
    return vcl::TPoint{to.Left + vcl::MulDiv(p.X - from.Left, RectWidth(to), RectWidth(from)),
                       to.Top + vcl::MulDiv(p.Y - from.Top, RectHeight(to), RectHeight(from))};
}

int ImageObjectSide(int pixels)
{
    // 900 pixels give 900 * 254 / 180 = 1270 units; 10 pixels would give 14 and are raised to 30.
    return std::max(vcl::MulDiv(pixels, LogUnitsPerInch, ImageObjectDPI), MinImageObjectSide);
}

// The middle of what the site's parent shows of the site, in the site's logical units;
// a site without a parent is shown whole.
vcl::TPoint VisibleCenter(TDrawSite& site)
{
    const QWidget* parent = site.parentWidget();
    if (!parent)
        return site.DevToLog(vcl::TPoint{site.Width() / 2, site.Height() / 2});
    // The parent's middle less the site's position is a point in site pixels: a parent 800 wide
    // over a site at Left -300 gives 400 + 300 = 700.
    return site.DevToLog(vcl::TPoint{parent->width() / 2 - site.Left(), parent->height() / 2 - site.Top()});
}

} // namespace

void GetKeepInsideOffset(const vcl::TRect& r, const vcl::TRect& limit, vcl::TPoint& d)
{
    // Only the centre counts, so a large object may still reach beyond the limit.
    const vcl::TPoint c = RectCenter(r);
    d = vcl::TPoint{KeepInside(c.X, limit.Left, limit.Right), KeepInside(c.Y, limit.Top, limit.Bottom)};
}

void KeepObjectsInside(const TDOList& list, const vcl::TRect& limit)
{
    ForEachEnclosed(list, [&limit](IDOEncloseBounds& enclose, const vcl::TRect& bounds) {
        vcl::TPoint d;
        GetKeepInsideOffset(bounds, limit, d);
        if (d.X != 0 || d.Y != 0)
            enclose.MoveBy(d.X, d.Y);
    });
}

void ScaleObjects(const TDOList& list, const vcl::TRect& fromRect, const vcl::TRect& toRect)
{
    // Also keeps equal empty rectangles away from the division.
    if (fromRect == toRect)
        return;
    ForEachEnclosed(list, [&fromRect, &toRect](IDOEncloseBounds& enclose, const vcl::TRect& bounds) {
        // Both corners are mapped and the size is their difference, so objects sharing an edge
        // still share it after rounding.
        const vcl::TPoint topLeft = MapPointBetweenRects({bounds.Left, bounds.Top}, fromRect, toRect);
        const vcl::TPoint bottomRight = MapPointBetweenRects({bounds.Right, bounds.Bottom}, fromRect, toRect);
        enclose.MoveBy(topLeft.X - bounds.Left, topLeft.Y - bounds.Top);
        enclose.SetEncloseSize(bottomRight.X - topLeft.X, bottomRight.Y - topLeft.Y);
    });
}

void ReverseObjectList(TDOList& list)
{
    // A copy is needed because the list is emptied before it is refilled.
    const std::vector<TDrawObject*> items(list.begin(), list.end());
    list.Clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        list.Add(*it);
}

void GetImageObjectSize(const vcl::TPicture& picture, vcl::TSize& size)
{
    size = vcl::TSize{ImageObjectSide(picture.Width()), ImageObjectSide(picture.Height())};
}

void FitObjectToSite(TDrawObject* obj, TDrawSite* site)
{
    const vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(obj);
    if (!enclose)
        return;
    const vcl::TIntf<IDOBounds> boundsCapability = GetCapability<IDOBounds>(obj);
    const bool keepAspect = boundsCapability && boundsCapability->KeepAspect();
    vcl::TRect bounds;
    enclose->GetEncloseBounds(bounds);
    const int logWidth = site->LogWidth();
    const int logHeight = site->LogHeight();
    if (!keepAspect) {
        // Each side is cut down on its own and never enlarged: 3000 x 500 on a 2000 x 1000 site
        // becomes 2000 x 500.
        enclose->SetEncloseSize(std::min(RectWidth(bounds), logWidth), std::min(RectHeight(bounds), logHeight));
    } else if (RectWidth(bounds) > logWidth || RectHeight(bounds) > logHeight) {
        const vcl::TRect fitted = CenterFitRect(bounds, vcl::TRect{0, 0, logWidth, logHeight});
        enclose->SetEncloseSize(RectWidth(fitted), RectHeight(fitted));
    }

    // Read again because the resize may have changed the bounds, and the centre must be that of
    // the final size.
    enclose->GetEncloseBounds(bounds);
    const vcl::TPoint centre = RectCenter(bounds);
    const vcl::TPoint target = VisibleCenter(*site);
    enclose->MoveBy(target.X - centre.X, target.Y - centre.Y);
}

int GetVisiblePenWidth(TDrawObject* obj, int width)
{
    TDrawSite* site = obj->Site();
    if (!site)
        return width;
    // Where one pixel covers 5 units the minimum is 10, so a width of 3 becomes 10 and 20 stays.
    return std::max(width, site->DevToLog(vcl::TPoint{VisiblePenPixels, VisiblePenPixels}).X);
}

void PrepareHitTestBitmap(vcl::TCustomControl* site, vcl::TBitmap& bitmap, const vcl::TPoint& p, int width)
{
    bitmap.SetSize(1, 1);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    // Maps the logical point P to the bitmap's single pixel, so an outline drawn in logical
    // coordinates marks it only when its stroke covers P.
    vcl::SetWindowOrgEx(canvas.Handle(), p.X, p.Y, nullptr);
    vcl::TPen& pen = *canvas.Pen();
    pen.SetColor(vcl::clBlack);
    pen.SetStyle(vcl::TPenStyle::psInsideFrame);
    auto* drawSite = dynamic_cast<TDrawSite*>(site);
    // The extra width lets a near miss count as a hit. On a draw site it is one pixel converted to
    // units, so it follows the zoom; elsewhere a width of 5 becomes 8.
    pen.SetWidth(drawSite ? width + drawSite->DevToLog(vcl::TPoint{HitTestPixels, HitTestPixels}).X
                          : width + HitTestUnitsOffSite);
}

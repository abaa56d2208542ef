/*
 * Maintains the optional clip region in the DC's state and answers visibility questions against
 * it. Logical rectangles are first turned into device rectangles by DeviceRectOf; the intersect
 * and exclude calls then go through ExtSelectClipRgn. An absent clip differs from an empty one:
 * the first does not restrict drawing, the second hides everything.
 */
#include "platform/graphics/Clipping.h"

#include "platform/graphics/DeviceRange.h"
#include "platform/graphics/Mapping.h"

#include <algorithm>

namespace vcl {

QRect DeviceRectOf(HDC dc, const TRect& rect)
{
    const QPoint a = DevicePointWithinRange(dc->ToDevicePoint(TPoint{rect.Left, rect.Top}));
    const QPoint b = DevicePointWithinRange(dc->ToDevicePoint(TPoint{rect.Right, rect.Bottom}));
    // Minimum and maximum put the corners in order when the mapping flips an axis. QRect's second
    // corner is inclusive, hence the - 1: device x from 10 to 30 gives columns 10 to 29, a width
    // of 20.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

int SelectClipRgn(HDC dc, const HRGN& region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, const HRGN& region, int mode)
{
    TDCState& s = dc->State;
    if (mode == RGN_COPY) {
        if (region)
            s.Clip = region->Region;
        else
            s.Clip.reset();
        // The result describes the effective clip, not just the region stored here.
        return RegionComplexity(dc->EffectiveClip());
    }
    if (!region)
        return RGN_ERROR;
    const QRegion current = s.Clip ? *s.Clip : QRegion(dc->DeviceBounds());
    switch (mode) {
    case RGN_AND: s.Clip = current.intersected(region->Region); break;
    case RGN_OR: s.Clip = current.united(region->Region); break;
    case RGN_XOR: s.Clip = current.xored(region->Region); break;
    case RGN_DIFF: s.Clip = current.subtracted(region->Region); break;
    // An unknown mode leaves the clip as it was.
    default: return RGN_ERROR;
    }
    return RegionComplexity(dc->EffectiveClip());
}

int GetClipRgn(HDC dc, const HRGN& region)
{
    if (!dc->State.Clip)
        return 0;
    if (region)
        region->Region = *dc->State.Clip;
    return 1;
}

int GetClipBox(HDC dc, TRect& rect)
{
    const QRegion clip = dc->EffectiveClip();
    const QRect box = clip.boundingRect();
    if (box.isEmpty()) {
        rect = TRect{};
        return NULLREGION;
    }
    // Adding 1 turns the inclusive edges back into exclusive ones before the conversion to logical
    // units.
    TPoint corners[2] = {{box.left(), box.top()}, {box.right() + 1, box.bottom() + 1}};
    DPtoLP(dc, corners, 2);
    rect = TRect{std::min(corners[0].X, corners[1].X), std::min(corners[0].Y, corners[1].Y),
                 std::max(corners[0].X, corners[1].X), std::max(corners[0].Y, corners[1].Y)};
    return RegionComplexity(clip);
}

bool RectVisible(HDC dc, const TRect& rect)
{
    const QRect r = DeviceRectOf(dc, rect);
    // Equal left and right edges give an empty rectangle, which counts as not visible.
    return !r.isEmpty() && dc->EffectiveClip().intersects(r);
}

bool PtVisible(HDC dc, int x, int y)
{
    return dc->EffectiveClip().contains(dc->ToDevicePoint(TPoint{x, y}));
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return ExtSelectClipRgn(dc, std::make_shared<TRegionObject>(QRegion(DeviceRectOf(dc, TRect{left, top, right, bottom}))),
                            RGN_AND);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    return ExtSelectClipRgn(dc, std::make_shared<TRegionObject>(QRegion(DeviceRectOf(dc, TRect{left, top, right, bottom}))),
                            RGN_DIFF);
}

int OffsetClipRgn(HDC dc, int dx, int dy)
{
    // Without a clip there is nothing to move, and none is created.
    if (dc->State.Clip)
        dc->State.Clip->translate(dx, dy);
    return RegionComplexity(dc->EffectiveClip());
}

} // namespace vcl

/*
 * Runs the path bracket on dc->State.Path: BeginPath starts recording, EndPath closes the path,
 * and the routines that paint, convert, reshape or read it out first require it to be closed. The
 * consumers work through AreaOf, Stroke and Fill, which leave the recorded path as it is, and call
 * Discard afterwards, so a second consumer in a row fails. FlattenPath and WidenPath change the
 * path in place and GetPath only reads it, so these can come before a consumer.
 */
#include "platform/graphics/Paths.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/DrawingPaints.h"
#include "platform/graphics/PixelRegions.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/RenderTarget.h"

#include <cmath>

namespace vcl {

namespace {

bool HasClosedPath(HDC dc)
{
    return dc->State.Path.State == TGdiPath::TState::Closed;
}

Qt::FillRule FillRuleOf(HDC dc)
{
    return dc->State.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
}

void Discard(HDC dc)
{
    dc->State.Path.Clear();
    dc->State.Path.State = TGdiPath::TState::None;
}

QPainterPath AreaOf(HDC dc)
{
    QPainterPath area = dc->State.Path.ToPainterPath(true);
    // A widened path fills by winding whatever the context's polygon fill mode says; other paths
    // follow that mode.
    area.setFillRule(dc->State.Path.Winding ? Qt::WindingFill : FillRuleOf(dc));
    return area;
}

void Stroke(HDC dc)
{
    const TRealizedPen pen = RealizePen(dc);
    if (pen.Null)
        return;
    // Works on a copy, so flattening for a thin pen does not alter the context's path.
    TGdiPath flat = dc->State.Path;
    if (pen.Thin) {
        flat.Flatten();
        std::vector<QPoint> figure;
        QPoint start;
        auto flush = [&] {
            if (figure.size() >= 2)
                dc->Target().DrawThinLines(figure, pen.Line, dc->EffectiveClip());
            figure.clear();
        };
        for (size_t i = 0; i < flat.Points.size(); ++i) {
            const QPoint p(static_cast<int>(std::lround(flat.Points[i].x())),
                           static_cast<int>(std::lround(flat.Points[i].y())));
            // The close flag shares the byte with the point type and has to be masked off before
            // comparing.
            if ((flat.Types[i] & ~PT_CLOSEFIGURE) == PT_MOVETO) {
                flush();
                start = p;
            }
            figure.push_back(p);
            if (flat.Types[i] & PT_CLOSEFIGURE) {
                // Repeats the figure's first point to draw the closing side: a triangle of three
                // points goes out as four.
                figure.push_back(start);
                flush();
            }
        }
        // The last figure, if open, has no move-to after it that would flush it.
        flush();
        return;
    }
    QPainterPath centre = flat.ToPainterPath(false);
    // Moves whole coordinates to pixel centres, 3 becoming 3.5, before the wide outline is filled.
    centre.translate(0.5, 0.5);
    dc->Target().FillPath(StrokeOutline(pen, centre), pen.Fill, dc->EffectiveClip());
}

void Fill(HDC dc)
{
    // Without a brush paint nothing is drawn, yet the calling routine still uses up the path and
    // succeeds.
    if (std::optional<TFillPaint> paint = BrushPaint(dc))
        dc->Target().FillPath(AreaOf(dc), *paint, dc->EffectiveClip());
}

// The device area a path region is rasterised over: a region only ever acts within
// device space, so pixels far outside the device and the window around the origin
// (where drawings without a device of their own lie) can never matter.
QRect RegionRasterBounds(HDC dc)
{
    constexpr int OriginReach = 4096;
    const QRect window(-OriginReach, -OriginReach, 2 * OriginReach, 2 * OriginReach);
    // For a device 5000 pixels wide starting at 0, the columns run from -4096 to 4999.
    return window.united(dc->DeviceBounds());
}

} // namespace

bool BeginPath(HDC dc)
{
    dc->State.Path.Clear();
    dc->State.Path.State = TGdiPath::TState::Recording;
    return true;
}

bool EndPath(HDC dc)
{
    if (!dc->State.Path.Recording())
        return false;
    dc->State.Path.State = TGdiPath::TState::Closed;
    return true;
}

bool AbortPath(HDC dc)
{
    Discard(dc);
    return true;
}

bool CloseFigure(HDC dc)
{
    if (!dc->State.Path.Recording())
        return false;
    dc->State.Path.CloseFigure();
    return true;
}

bool FlattenPath(HDC dc)
{
    if (!HasClosedPath(dc))
        return false;
    dc->State.Path.Flatten();
    return true;
}

bool WidenPath(HDC dc)
{
    if (!HasClosedPath(dc))
        return false;
    const TRealizedPen pen = RealizePen(dc);
    // Refused before anything is assigned, so the path stays closed and usable.
    if (pen.Thin)
        return false;
    const QPainterPath outline = StrokeOutline(pen, dc->State.Path.ToPainterPath(false));
    dc->State.Path.AssignOutline(outline);
    // Parts of a stroke's outline can overlap; under the alternate rule such overlaps could become
    // holes.
    dc->State.Path.Winding = true;
    dc->State.Path.State = TGdiPath::TState::Closed;
    return true;
}

bool StrokePath(HDC dc)
{
    if (!HasClosedPath(dc))
        return false;
    Stroke(dc);
    Discard(dc);
    return true;
}

bool FillPath(HDC dc)
{
    if (!HasClosedPath(dc))
        return false;
    Fill(dc);
    Discard(dc);
    return true;
}

bool StrokeAndFillPath(HDC dc)
{
    if (!HasClosedPath(dc))
        return false;
    // Filling comes first so that the stroke lies on top of the fill's edge.
    Fill(dc);
    Stroke(dc);
    Discard(dc);
    return true;
}

HRGN PathToRegion(HDC dc)
{
    if (!HasClosedPath(dc))
        return nullptr;
    const QPainterPath area = AreaOf(dc);
    HRGN region = std::make_shared<TRegionObject>(PathPixels(area, RegionRasterBounds(dc)));
    Discard(dc);
    return region;
}

bool PathRegionBox(HDC dc, TRect& box)
{
    if (!HasClosedPath(dc))
        return false;
    box = ToTRect(PathPixelBounds(AreaOf(dc), RegionRasterBounds(dc)));
    Discard(dc);
    return true;
}

bool SelectClipPath(HDC dc, int mode)
{
    // PathToRegion has already discarded the path, so it is gone even when combining the clip
    // fails.
    HRGN region = PathToRegion(dc);
    if (!region)
        return false;
    return ExtSelectClipRgn(dc, region, mode) != RGN_ERROR;
}

int GetPath(HDC dc, TPoint* points, uint8_t* types, int size)
{
    if (!HasClosedPath(dc))
        return -1;
    const TGdiPath& path = dc->State.Path;
    const int count = static_cast<int>(path.Points.size());
    // Has to come before the size check, which would answer a count query on a non-empty path with
    // -1.
    if (size == 0)
        return count;
    if (size < count)
        return -1;
    for (int i = 0; i < count; ++i) {
        // The path is stored in device units; points are converted back by the context's current
        // mapping, then rounded.
        const QPointF l = dc->ToLogical(path.Points[static_cast<size_t>(i)].x(), path.Points[static_cast<size_t>(i)].y());
        points[i] = TPoint{static_cast<int32_t>(std::lround(l.x())), static_cast<int32_t>(std::lround(l.y()))};
        types[i] = path.Types[static_cast<size_t>(i)];
    }
    return count;
}

} // namespace vcl

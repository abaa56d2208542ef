/*
 * Turns drawing calls in logical units into pixel regions, thin polylines or stroked paths on the
 * render target of a device context. Coordinates are first mapped to device space; the line and
 * shape routines then either add the exact device points to the path being recorded or snap them
 * to whole pixels and draw. Closed shapes share one route, which builds pixel sets and a centre
 * line and lets the realized pen decide how brush and outline divide the pixels. Area fills,
 * inversions and pixel access draw at once, even while a path is recorded. All of them work on the
 * state held by the DC, above all its current position, path, arc direction and clip.
 */
#include "platform/graphics/Drawing.h"

#include "platform/graphics/DeviceRange.h"
#include "platform/graphics/DrawingPaints.h"
#include "platform/graphics/PixelRegions.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RenderTarget.h"

#include <cmath>
#include <numbers>

namespace vcl {

namespace {

QPointF Device(HDC dc, int x, int y)
{
    return dc->ToDevice(x, y);
}

QPoint Snap(const QPointF& p)
{
    return QPoint(DeviceCoordinate(p.x()), DeviceCoordinate(p.y()));
}

// The device box of a logical rectangle, normalised, in whole pixels.
QRect DeviceBox(HDC dc, int left, int top, int right, int bottom)
{
    // Sorting happens after the mapping, so swapped corners and mirrored axes both give an upright
    // box.
    const QPoint a = Snap(Device(dc, left, top)), b = Snap(Device(dc, right, bottom));
    // QRect takes an inclusive bottom right corner, hence the - 1: logical 10 to 20 at scale 1
    // gives pixels 10..19, width 10. Equal edges give width 0, which callers see as isEmpty().
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

bool Recording(HDC dc)
{
    return dc->State.Path.Recording();
}

// Draws nothing when BrushPaint yields no paint.
void FillWithBrush(HDC dc, const QRegion& pixels)
{
    if (std::optional<TFillPaint> paint = BrushPaint(dc))
        dc->Target().FillRegion(pixels, *paint, dc->EffectiveClip());
}

// Strokes a centre line (device units, through pixel centres) with a pen wider than a pixel.
void StrokeWide(HDC dc, const TRealizedPen& pen, const QPainterPath& centreLine)
{
    dc->Target().FillPath(StrokeOutline(pen, centreLine), pen.Fill, dc->EffectiveClip());
}

// Draws the one-pixel or wide outline of an open or closed polyline of device points.
void StrokePolyline(HDC dc, const TRealizedPen& pen, std::vector<QPoint> points, bool closed)
{
    // One point has no direction to draw in, so fewer than two points leave no mark, even for a
    // closed outline.
    if (pen.Null || points.size() < 2)
        return;
    // Repeating the first point supplies the last edge for the thin case, which has no other
    // notion of closing. The vector is taken by value so that this does not touch the caller's
    // points.
    if (closed)
        points.push_back(points.front());
    if (pen.Thin) {
        dc->Target().DrawThinLines(points, pen.Line, dc->EffectiveClip());
        return;
    }
    QPainterPath line;
    // Pixel (3, 7) covers 3..4 by 7..8, so half a pixel is added to run the line through its
    // centre.
    line.moveTo(QPointF(points[0]) + QPointF(0.5, 0.5));
    for (size_t i = 1; i < points.size(); ++i)
        line.lineTo(QPointF(points[i]) + QPointF(0.5, 0.5));
    // The line is already back at its start; closing it makes the stroker join the ends there
    // instead of capping them.
    if (closed)
        line.closeSubpath();
    StrokeWide(dc, pen, line);
}

// The points of a flattened curve path, rounded to whole pixels.
std::vector<QPoint> FlattenedPoints(const QPainterPath& path)
{
    // All subpaths end up in one list and would be linked by a line, so this suits paths of a
    // single figure, which is what the callers here pass.
    std::vector<QPoint> points;
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        for (const QPointF& p : polygon) {
            // Undoes the half-pixel shift of the centre line: (3.5, 7.5) becomes pixel (3, 7)
            // again.
            const QPoint q = Snap(p - QPointF(0.5, 0.5));
            // Fine curve segments often round to the same pixel; dropping repeats avoids
            // zero-length segments.
            if (points.empty() || points.back() != q)
                points.push_back(q);
        }
    return points;
}

// A closed shape: its pixel set (brush and one-pixel outline), the same set for a null
// pen, and its centre line for wider or styled pens; inside-frame pens get a centre
// line moved inward by half their width.
struct TClosedShape {
    QRegion Pixels;
    // One pixel shorter at the right and bottom than Pixels.
    QRegion PixelsWithoutPen;
    QPainterPath CentreLine; // through the pixel centres of the outline
};

// Paints brush first, then outline. The insideLine callback receives the pen width and is called
// only for wide inside-frame pens, so the other pens never pay for that path.
void DrawClosedShape(HDC dc, const TClosedShape& shape, const std::function<QPainterPath(double)>& insideLine)
{
    const TRealizedPen pen = RealizePen(dc);
    if (pen.Null) {
        FillWithBrush(dc, shape.PixelsWithoutPen);
        return;
    }
    // A solid thin outline is painted as a region. The brush gets only the pixels left over, so
    // each pixel is painted once; with a mixing Rop2 such as XOR a second coat would change the
    // result.
    if (pen.Thin && pen.Line.Dashes.empty()) {
        const QRegion outline = BoundaryPixels(shape.Pixels);
        FillWithBrush(dc, shape.Pixels.subtracted(outline));
        TFillPaint penPaint;
        penPaint.Color = pen.Line.Color;
        penPaint.Rop2 = pen.Line.Rop2;
        dc->Target().FillRegion(outline, penPaint, dc->EffectiveClip());
        return;
    }
    // Dashes need an order along the outline, which a region lacks, so the centre line is
    // flattened and drawn as a closed polyline. The brush still stays off the boundary pixels.
    if (pen.Thin) {
        const QRegion outline = BoundaryPixels(shape.Pixels);
        FillWithBrush(dc, shape.Pixels.subtracted(outline));
        StrokePolyline(dc, pen, FlattenedPoints(shape.CentreLine), true);
        return;
    }
    // A wide stroke covers a band around the centre line, so the brush fills the whole shape and
    // the pen goes over it.
    FillWithBrush(dc, shape.Pixels);
    StrokeWide(dc, pen, pen.InsideFrame ? insideLine(pen.Width) : shape.CentreLine);
}

QRegion RegionOfPath(HDC dc, const QPainterPath& path)
{
    return PathPixels(path, dc->DeviceBounds());
}

// Arc angles (degrees, counter-clockwise on the screen) of the rays from the box
// centre through two points, and the sweep in the DC's arc direction.
void ArcAngles(HDC dc, const QRectF& box, QPointF start, QPointF end, double& startAngle, double& sweep)
{
    const QPointF c = box.center();
    // Device y grows downwards, so it is negated to get counter-clockwise angles. In a square box
    // centred on (50, 50), a start of (100, 50) gives 0 degrees and an end of (50, 0) gives 90.
    startAngle = std::atan2(-(start.y() - c.y()), start.x() - c.x()) * 180.0 / std::numbers::pi;
    const double endAngle = std::atan2(-(end.y() - c.y()), end.x() - c.x()) * 180.0 / std::numbers::pi;
    sweep = endAngle - startAngle;
    // The sweep must end up non-zero with the sign of the direction: 0 to 90 degrees is 90
    // counter-clockwise but -270 clockwise. Equal rays start at 0 and so become a full turn of 360
    // or -360.
    if (dc->State.ArcDirection == AD_COUNTERCLOCKWISE) {
        while (sweep <= 0)
            sweep += 360;
    } else {
        while (sweep >= 0)
            sweep -= 360;
    }
}

enum class TArcKind { Arc, Pie, Chord };

// Starting a pie at the centre makes arcTo add the first radius and closeSubpath the second. The
// other kinds start on the arc itself, since arcTo would otherwise draw a line from the path's
// origin; a chord is then closed by a straight line.
QPainterPath ArcPath(const QRectF& box, double startAngle, double sweep, TArcKind kind)
{
    QPainterPath path;
    if (kind == TArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, startAngle, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, startAngle);
        path.arcTo(box, startAngle, sweep);
        if (kind == TArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

// Shared body of Arc, Pie and Chord. The angles come from the unsnapped box, so rounding to pixels
// does not turn the rays; the drawn shape uses the snapped box.
bool DrawArcShape(HDC dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye, TArcKind kind)
{
    const QPointF a = Device(dc, left, top), b = Device(dc, right, bottom);
    const QRectF exact = QRectF(a, b).normalized();
    const QPointF ps = Device(dc, xs, ys), pe = Device(dc, xe, ye);
    double startAngle, sweep;
    ArcAngles(dc, exact, ps, pe, startAngle, sweep);
    if (Recording(dc)) {
        // Each arc, pie or chord is a figure of its own; pies and chords are closed.
        dc->State.Path.AddPainterPath(ArcPath(exact, startAngle, sweep, kind));
        if (kind != TArcKind::Arc)
            dc->State.Path.CloseFigure();
        return true;
    }
    const QRect box = DeviceBox(dc, left, top, right, bottom);
    if (box.isEmpty())
        return true;
    // Runs through the centres of the border pixels: a box of pixels 0..9 spans 0 to 10 and gives
    // 0.5 to 9.5.
    const QRectF centreBox = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    // An open arc encloses no area, so the brush plays no part and a null pen leaves nothing to
    // draw.
    if (kind == TArcKind::Arc) {
        const TRealizedPen pen = RealizePen(dc);
        if (pen.Null)
            return true;
        const QPainterPath line = ArcPath(centreBox, startAngle, sweep, TArcKind::Arc);
        if (pen.Thin)
            StrokePolyline(dc, pen, FlattenedPoints(line), false);
        else
            StrokeWide(dc, pen, line);
        return true;
    }
    TClosedShape shape;
    shape.Pixels = RegionOfPath(dc, ArcPath(QRectF(box), startAngle, sweep, kind));
    shape.PixelsWithoutPen = RegionOfPath(dc, ArcPath(QRectF(box).adjusted(0, 0, -1, -1), startAngle, sweep, kind));
    shape.CentreLine = ArcPath(centreBox, startAngle, sweep, kind);
    // Moving in by half the width keeps the outer edge of the stroke on the box: with a pen of 4
    // and a box from 10 to 20, the line runs from 12 to 18 and the ink from 10 to 20.
    DrawClosedShape(dc, shape, [&](double w) {
        return ArcPath(QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2), startAngle, sweep, kind);
    });
    return true;
}

std::vector<QPoint> DevicePoints(HDC dc, const TPoint* points, int count)
{
    std::vector<QPoint> result;
    // A negative count would turn into a huge size_t, so it is raised to 0 first; the loop then
    // adds nothing.
    result.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        result.push_back(Snap(Device(dc, points[i].X, points[i].Y)));
    return result;
}

// The Bezier curves through device points as a flattened polyline.
std::vector<QPoint> FlattenBeziers(const std::vector<QPointF>& points)
{
    QPainterPath path;
    path.moveTo(points[0] + QPointF(0.5, 0.5));
    // Written as i + 2 < size because size - 2 would wrap around for short unsigned sizes. Seven
    // points give triples at 1 and 4; an incomplete last triple is ignored.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i] + QPointF(0.5, 0.5), points[i + 1] + QPointF(0.5, 0.5), points[i + 2] + QPointF(0.5, 0.5));
    return FlattenedPoints(path);
}

// Expects at least one point, as element 0 is read unchecked; PolyBezier and PolyBezierTo check
// their counts before calling.
bool DrawBeziers(HDC dc, const std::vector<QPointF>& devicePoints)
{
    if (Recording(dc)) {
        TGdiPath& path = dc->State.Path;
        path.MoveTo(devicePoints[0]);
        for (size_t i = 1; i + 2 < devicePoints.size(); i += 3)
            path.BezierTo(devicePoints[i], devicePoints[i + 1], devicePoints[i + 2]);
        return true;
    }
    const TRealizedPen pen = RealizePen(dc);
    if (pen.Null)
        return true;
    if (pen.Thin) {
        StrokePolyline(dc, pen, FlattenBeziers(devicePoints), false);
        return true;
    }
    QPainterPath line;
    line.moveTo(devicePoints[0] + QPointF(0.5, 0.5));
    for (size_t i = 1; i + 2 < devicePoints.size(); i += 3)
        line.cubicTo(devicePoints[i] + QPointF(0.5, 0.5), devicePoints[i + 1] + QPointF(0.5, 0.5),
                     devicePoints[i + 2] + QPointF(0.5, 0.5));
    StrokeWide(dc, pen, line);
    return true;
}

} // namespace

// The position is kept in logical units and mapped only when used, so a later change of the
// mapping also moves the start of the next line.
bool MoveToEx(HDC dc, int x, int y, TPoint* previous)
{
    // Must be read before the position is overwritten; callers that do not need it pass null.
    if (previous)
        *previous = dc->State.CurrentPosition;
    dc->State.CurrentPosition = TPoint{x, y};
    if (Recording(dc))
        dc->State.Path.MoveTo(Device(dc, x, y));
    return true;
}

// The current position moves even when a null pen draws nothing or the line goes to a path.
bool LineTo(HDC dc, int x, int y)
{
    const TPoint from = dc->State.CurrentPosition;
    dc->State.CurrentPosition = TPoint{x, y};
    if (Recording(dc)) {
        TGdiPath& path = dc->State.Path;
        // The start is given each time because the position may have been set before recording
        // began, when MoveToEx adds nothing to the path.
        path.MoveTo(Device(dc, from.X, from.Y));
        path.LineTo(Device(dc, x, y));
        return true;
    }
    StrokePolyline(dc, RealizePen(dc), {Snap(Device(dc, from.X, from.Y)), Snap(Device(dc, x, y))}, false);
    return true;
}

// Neither reads nor moves the current position, unlike PolylineTo.
bool Polyline(HDC dc, const TPoint* points, int count)
{
    if (count < 2)
        return false;
    if (Recording(dc)) {
        TGdiPath& path = dc->State.Path;
        path.MoveTo(Device(dc, points[0].X, points[0].Y));
        for (int i = 1; i < count; ++i)
            path.LineTo(Device(dc, points[i].X, points[i].Y));
        return true;
    }
    StrokePolyline(dc, RealizePen(dc), DevicePoints(dc, points, count), false);
    return true;
}

bool PolylineTo(HDC dc, const TPoint* points, int count)
{
    if (count < 1)
        return false;
    // The old position becomes the first vertex, so it has to be copied before the next assignment
    // replaces it. A count of 1 therefore still gives a two-point line.
    std::vector<TPoint> all{dc->State.CurrentPosition};
    all.insert(all.end(), points, points + count);
    dc->State.CurrentPosition = points[count - 1];
    if (Recording(dc)) {
        TGdiPath& path = dc->State.Path;
        path.MoveTo(Device(dc, all[0].X, all[0].Y));
        for (int i = 0; i < count; ++i)
            path.LineTo(Device(dc, points[i].X, points[i].Y));
        return true;
    }
    StrokePolyline(dc, RealizePen(dc), DevicePoints(dc, all.data(), static_cast<int>(all.size())), false);
    return true;
}

// Fills first and strokes afterwards, so the outline lies on top. A recorded polygon keeps the
// unrounded points, and no fill mode is applied to it here.
bool Polygon(HDC dc, const TPoint* points, int count)
{
    if (count < 2)
        return false;
    std::vector<QPointF> exact;
    for (int i = 0; i < count; ++i)
        exact.push_back(Device(dc, points[i].X, points[i].Y));
    if (Recording(dc)) {
        dc->State.Path.AddPolygon(exact);
        return true;
    }
    const std::vector<QPoint> snapped = DevicePoints(dc, points, count);
    QPainterPath area;
    // Decides self-crossing areas: in a five-pointed star drawn in one stroke, winding fills the
    // middle and odd-even leaves it open.
    area.setFillRule(dc->State.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // The area uses the bare pixel corners, while StrokePolyline adds the half-pixel shift for the
    // outline.
    area.moveTo(snapped[0]);
    for (size_t i = 1; i < snapped.size(); ++i)
        area.lineTo(snapped[i]);
    area.closeSubpath();
    if (std::optional<TFillPaint> paint = BrushPaint(dc))
        dc->Target().FillPath(area, *paint, dc->EffectiveClip());
    StrokePolyline(dc, RealizePen(dc), snapped, true);
    return true;
}

bool PolyBezier(HDC dc, const TPoint* points, int count)
{
    // Accepts 4, 7, 10 and so on: one start point plus whole triples.
    if (count < 4 || (count - 1) % 3 != 0)
        return false;
    std::vector<QPointF> exact;
    for (int i = 0; i < count; ++i)
        exact.push_back(Device(dc, points[i].X, points[i].Y));
    return DrawBeziers(dc, exact);
}

bool PolyBezierTo(HDC dc, const TPoint* points, int count)
{
    // Accepts 3, 6, 9 and so on, as the start point comes from the current position.
    if (count < 3 || count % 3 != 0)
        return false;
    // Taken before the position moves on to the last point below.
    std::vector<QPointF> exact{Device(dc, dc->State.CurrentPosition.X, dc->State.CurrentPosition.Y)};
    for (int i = 0; i < count; ++i)
        exact.push_back(Device(dc, points[i].X, points[i].Y));
    dc->State.CurrentPosition = points[count - 1];
    return DrawBeziers(dc, exact);
}

bool Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    if (Recording(dc)) {
        const QPointF a = Device(dc, std::min(left, right), std::min(top, bottom));
        const QPointF b = Device(dc, std::max(left, right), std::max(top, bottom));
        // Corner order follows the arc direction, because the direction of a figure counts when a
        // path is filled by the winding rule. Going from top left to bottom left first is
        // counter-clockwise on a screen with y downwards.
        if (dc->State.ArcDirection == AD_COUNTERCLOCKWISE)
            dc->State.Path.AddPolygon({a, QPointF(a.x(), b.y()), b, QPointF(b.x(), a.y())});
        else
            dc->State.Path.AddPolygon({a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())});
        return true;
    }
    const QRect box = DeviceBox(dc, left, top, right, bottom);
    if (box.isEmpty())
        return true;
    TClosedShape shape;
    shape.Pixels = QRegion(box);
    // Rectangle(0, 0, 10, 10) at scale 1 covers pixels 0..9 with a pen but only 0..8 with a null
    // pen. A box one pixel wide or high then has nothing left to fill.
    shape.PixelsWithoutPen = QRegion(box.adjusted(0, 0, -1, -1));
    shape.CentreLine.addRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    DrawClosedShape(dc, shape, [&](double w) {
        QPainterPath p;
        p.addRect(QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2));
        return p;
    });
    return true;
}

// When recording, the figure starts at angle 0, the right-hand end, and makes one full turn in the
// arc direction. When drawing, it follows the same steps as Rectangle with elliptical pixel sets.
bool Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    if (Recording(dc)) {
        const QRectF exact = QRectF(Device(dc, left, top), Device(dc, right, bottom)).normalized();
        QPainterPath path;
        path.arcMoveTo(exact, 0);
        path.arcTo(exact, 0, dc->State.ArcDirection == AD_COUNTERCLOCKWISE ? 360 : -360);
        dc->State.Path.AddPainterPath(path);
        dc->State.Path.CloseFigure();
        return true;
    }
    const QRect box = DeviceBox(dc, left, top, right, bottom);
    if (box.isEmpty())
        return true;
    TClosedShape shape;
    // Only rows near the device can show; one row to spare keeps the outline's edge true.
    const QRect rows = dc->DeviceBounds().adjusted(-1, -1, 1, 1);
    shape.Pixels = EllipseRegion(box, rows);
    shape.PixelsWithoutPen = EllipseRegion(box.adjusted(0, 0, -1, -1), rows);
    shape.CentreLine.addEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    DrawClosedShape(dc, shape, [&](double w) {
        QPainterPath p;
        p.addEllipse(QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2));
        return p;
    });
    return true;
}

bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    // The given sizes are full corner diameters, so they are halved; abs keeps the radii positive
    // on mirrored axes.
    const double rx = std::abs(width * dc->ScaleX()) / 2, ry = std::abs(height * dc->ScaleY()) / 2;
    auto rounded = [rx, ry](const QRectF& r) {
        QPainterPath p;
        // Radii are limited to half of each rectangle passed in, so oversized corners turn the
        // shape into an ellipse, and the smaller inner rectangles get their own limit.
        p.addRoundedRect(r, std::min(rx, r.width() / 2), std::min(ry, r.height() / 2));
        return p;
    };
    if (Recording(dc)) {
        dc->State.Path.AddPainterPath(rounded(QRectF(Device(dc, left, top), Device(dc, right, bottom)).normalized()));
        dc->State.Path.CloseFigure();
        return true;
    }
    const QRect box = DeviceBox(dc, left, top, right, bottom);
    if (box.isEmpty())
        return true;
    TClosedShape shape;
    shape.Pixels = RegionOfPath(dc, rounded(QRectF(box)));
    shape.PixelsWithoutPen = RegionOfPath(dc, rounded(QRectF(box).adjusted(0, 0, -1, -1)));
    shape.CentreLine = rounded(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    DrawClosedShape(dc, shape, [&](double w) { return rounded(QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2)); });
    return true;
}

bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArcShape(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, TArcKind::Arc);
}

bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArcShape(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, TArcKind::Pie);
}

bool Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArcShape(dc, left, top, right, bottom, xStart, yStart, xEnd, yEnd, TArcKind::Chord);
}

bool FillRect(HDC dc, const TRect& rect, const HBRUSH& brush)
{
    const QRect box = DeviceBox(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    // R2_COPYPEN is passed in place of the DC's own mode, so the brush replaces what is there. An
    // empty box gives an empty region and paints nothing.
    if (std::optional<TFillPaint> paint = FillPaintOf(dc, brush, R2_COPYPEN))
        dc->Target().FillRegion(QRegion(box), *paint, dc->EffectiveClip());
    return true;
}

bool FrameRect(HDC dc, const TRect& rect, const HBRUSH& brush)
{
    const QRect box = DeviceBox(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    // The border scales with the mapping but never drops below one pixel: scale 1.5 rounds to 2,
    // and 0.3 rounds to 0 and is raised to 1.
    const int tx = std::max(1, static_cast<int>(std::lround(std::abs(dc->ScaleX()))));
    const int ty = std::max(1, static_cast<int>(std::lround(std::abs(dc->ScaleY()))));
    // When the box is too small for a hole, the inner rectangle is empty and the whole box is
    // painted: a box 2 pixels wide with 1-pixel borders is filled solid.
    const QRegion frame = QRegion(box).subtracted(QRegion(box.adjusted(tx, ty, -tx, -ty)));
    if (std::optional<TFillPaint> paint = FillPaintOf(dc, brush, R2_COPYPEN))
        dc->Target().FillRegion(frame, *paint, dc->EffectiveClip());
    return true;
}

bool InvertRect(HDC dc, const TRect& rect)
{
    TFillPaint paint;
    // R2_NOT inverts the destination whatever the paint colour, so the default colour can stay and
    // a second call restores the pixels.
    paint.Rop2 = R2_NOT;
    dc->Target().FillRegion(QRegion(DeviceBox(dc, rect.Left, rect.Top, rect.Right, rect.Bottom)), paint,
                            dc->EffectiveClip());
    return true;
}

bool DrawFocusRect(HDC dc, const TRect& rect)
{
    const QRect box = DeviceBox(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
    if (box.isEmpty())
        return true;
    // The frame's pixels of even x + y, inverted; rows in order, as a region is built.
    std::vector<QRect> dots;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const bool edgeRow = y == box.top() || y == box.bottom();
        // Top and bottom rows visit each pixel; rows between jump from the left column straight to
        // the right one, so for x 10..14 the step is 4. The lower limit of 1 keeps the loop moving
        // when the box is one pixel wide.
        const int step = edgeRow ? 1 : std::max(box.width() - 1, 1);
        for (int x = box.left(); x <= box.right(); x += step)
            if (((x + y) & 1) == 0)
                dots.emplace_back(x, y, 1, 1);
    }
    QRegion region;
    // setRects expects rectangles that do not overlap, sorted by y and then x, which the loops
    // above provide; changing their order would break the region.
    region.setRects(dots.data(), static_cast<int>(dots.size()));
    TFillPaint paint;
    paint.Rop2 = R2_NOT;
    dc->Target().FillRegion(region, paint, dc->EffectiveClip());
    return true;
}

// The region is used as device pixels without going through the mapping. A null handle is refused,
// while a brush that gives no paint still counts as success.
bool FillRgn(HDC dc, const HRGN& region, const HBRUSH& brush)
{
    if (!region)
        return false;
    if (std::optional<TFillPaint> paint = FillPaintOf(dc, brush, R2_COPYPEN))
        dc->Target().FillRegion(region->Region, *paint, dc->EffectiveClip());
    return true;
}

// Unlike FillRgn, it takes the paint from BrushPaint, as the shape routines do.
bool PaintRgn(HDC dc, const HRGN& region)
{
    if (!region)
        return false;
    FillWithBrush(dc, region->Region);
    return true;
}

bool InvertRgn(HDC dc, const HRGN& region)
{
    if (!region)
        return false;
    TFillPaint paint;
    paint.Rop2 = R2_NOT;
    dc->Target().FillRegion(region->Region, paint, dc->EffectiveClip());
    return true;
}

TColor SetPixel(HDC dc, int x, int y, TColor color)
{
    const QPoint p = dc->ToDevicePoint(TPoint{x, y});
    dc->Target().SetPixel(p.x(), p.y(), color, dc->EffectiveClip());
    // Returns the requested colour without its top byte. It is not read back, so the result does
    // not show whether the clip let the pixel through or how the target stored it.
    return color & 0xFFFFFF;
}

TColor GetPixel(HDC dc, int x, int y)
{
    const QPoint p = dc->ToDevicePoint(TPoint{x, y});
    // Tested before reading, so a point outside the clip never reaches the target.
    if (!dc->EffectiveClip().contains(p))
        return static_cast<TColor>(0xFFFFFFFF);
    return dc->Target().GetPixel(p.x(), p.y());
}

} // namespace vcl

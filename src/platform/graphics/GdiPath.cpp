/*
 * Stores a path as two parallel arrays, points and types, that must grow together; a Bezier takes
 * three consecutive entries, and the close flag sits on a figure's last entry. Drawing calls
 * append to the arrays, ToPainterPath turns them into a Qt path, and Flatten and AssignOutline
 * rewrite them. FFigureOpen and FFigureStart track the current figure, so that MoveTo can tell
 * continuing from starting and AddPainterPath can spot a figure that returned to its start.
 */
#include "platform/graphics/GdiPath.h"

#include <algorithm>
#include <cmath>

namespace vcl {

void TGdiPath::Clear()
{
    // State is left alone, so clearing does not end a recording.
    Points.clear();
    Types.clear();
    Winding = false;
    FFigureOpen = false;
    FFigureStart = 0;
}

void TGdiPath::MoveTo(QPointF p)
{
    // Moving to where the open figure already ends would split it, so the call is dropped. After
    // CloseFigure the same point does start a new figure.
    if (FFigureOpen && !Points.empty() && Points.back() == p && Types.back() != PT_MOVETO)
        return;
    if (!Types.empty() && Types.back() == PT_MOVETO) {
        Points.back() = p; // a move-to that no line followed is replaced
        FFigureStart = Points.size() - 1;
        FFigureOpen = true;
        return;
    }
    FFigureStart = Points.size();
    Points.push_back(p);
    Types.push_back(PT_MOVETO);
    FFigureOpen = true;
}

void TGdiPath::LineTo(QPointF p)
{
    Points.push_back(p);
    Types.push_back(PT_LINETO);
}

void TGdiPath::BezierTo(QPointF c1, QPointF c2, QPointF e)
{
    for (QPointF q : {c1, c2, e}) {
        Points.push_back(q);
        Types.push_back(PT_BEZIERTO);
    }
}

void TGdiPath::CloseFigure()
{
    // A lone move-to has no line to close, and a flag on it would make the comparisons with
    // PT_MOVETO miss it.
    if (Types.empty() || Types.back() == PT_MOVETO)
        return;
    Types.back() |= PT_CLOSEFIGURE;
    FFigureOpen = false;
}

void TGdiPath::AddPolygon(const std::vector<QPointF>& points)
{
    if (points.empty())
        return;
    // An earlier unfinished figure stays open, without a close flag. A single point leaves only a
    // move-to, which the next MoveTo replaces.
    FFigureOpen = false;
    FFigureStart = Points.size();
    Points.push_back(points.front());
    Types.push_back(PT_MOVETO);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i]);
    CloseFigure();
}

void TGdiPath::AddPainterPath(const QPainterPath& path)
{
    QPointF start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A move-to ends the figure before it, which is closed here if its last point equals
            // its start.
            if (!Types.empty() && !(Types.back() & PT_CLOSEFIGURE) && Types.back() != PT_MOVETO &&
                Points.back() == Points[FFigureStart])
                CloseFigure();
            FFigureOpen = false;
            FFigureStart = Points.size();
            start = QPointF(e.x, e.y);
            Points.push_back(start);
            Types.push_back(PT_MOVETO);
            break;
        case QPainterPath::LineToElement:
            if (!(Types.back() == PT_MOVETO && Points.back() == QPointF(e.x, e.y)))
                LineTo(QPointF(e.x, e.y));
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic as three elements: the first control point, then two data elements
            // that hold the second control point and the end. The i += 2 below skips those two.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            BezierTo(QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // A figure that returns to its start is a closed figure; the closing line itself
    // is implied by the close flag.
    if (!Types.empty() && Types.back() != PT_MOVETO && !(Types.back() & PT_CLOSEFIGURE) &&
        Points.back() == Points[FFigureStart])
        CloseFigure();
    // Keeps a later MoveTo to the last point from continuing the appended figure.
    FFigureOpen = false;
}

QPainterPath TGdiPath::ToPainterPath(bool closeAll) const
{
    QPainterPath path;
    bool open = false;
    for (size_t i = 0; i < Points.size(); ++i) {
        const uint8_t type = Types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            if (open && closeAll)
                path.closeSubpath();
            path.moveTo(Points[i]);
            open = true;
        } else if (type == PT_LINETO) {
            path.lineTo(Points[i]);
        } else if (type == PT_BEZIERTO && i + 2 < Points.size()) {
            path.cubicTo(Points[i], Points[i + 1], Points[i + 2]);
            i += 2;
        }
        // After a curve, i stands on its third entry, the one that CloseFigure flags.
        if (Types[i] & PT_CLOSEFIGURE) {
            path.closeSubpath();
            open = false;
        }
    }
    if (open && closeAll)
        path.closeSubpath();
    return path;
}

void TGdiPath::Flatten()
{
    TGdiPath flat;
    for (size_t i = 0; i < Points.size(); ++i) {
        const uint8_t type = Types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            flat.Points.push_back(Points[i]);
            flat.Types.push_back(PT_MOVETO);
        } else if (type == PT_LINETO) {
            flat.LineTo(Points[i]);
        } else if (type == PT_BEZIERTO && i + 2 < Points.size() && i > 0) {
            const QPointF p0 = flat.Points.empty() ? Points[i - 1] : flat.Points.back();
            const QPointF p1 = Points[i], p2 = Points[i + 1], p3 = Points[i + 2];
            const double length = std::hypot(p1.x() - p0.x(), p1.y() - p0.y()) +
                                   std::hypot(p2.x() - p1.x(), p2.y() - p1.y()) +
                                   std::hypot(p3.x() - p2.x(), p3.y() - p2.y());
            // Allows about one segment per two device units of control polygon: length 41 gives 21
            // steps, length 1000 is cut to 256, and a curve of no length still gets one.
            const int steps = std::clamp(static_cast<int>(std::ceil(length / 2.0)), 1, 256);
            for (int s = 1; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps, u = 1 - t;
                flat.LineTo(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
            }
            i += 2;
        }
        if (Types[i] & PT_CLOSEFIGURE)
            flat.Types.back() |= PT_CLOSEFIGURE;
    }
    Points = std::move(flat.Points);
    Types = std::move(flat.Types);
}

void TGdiPath::AssignOutline(const QPainterPath& outline)
{
    // This also resets Winding, so a caller that needs the non-zero rule must set it after this
    // call.
    Clear();
    for (const QPolygonF& polygon : outline.toSubpathPolygons()) {
        std::vector<QPointF> points;
        for (const QPointF& p : polygon) {
            const QPointF q(std::round(p.x()), std::round(p.y()));
            if (points.empty() || points.back() != q)
                points.push_back(q);
        }
        // AddPolygon closes the figure itself, so an end point equal to the start would add an
        // edge of no length.
        while (points.size() > 1 && points.back() == points.front())
            points.pop_back();
        // Drop points that lie on the straight run between their neighbours.
        for (size_t i = 0; points.size() > 2 && i < points.size();) {
            const QPointF a = points[(i + points.size() - 1) % points.size()];
            const QPointF b = points[i];
            const QPointF c = points[(i + 1) % points.size()];
            // Rounded points allow an exact test for zero. For (0,0), (5,0), (10,0) cross is 0 and
            // dot is 25, so the middle point goes; for (0,0), (10,0), (4,0) dot is -60, a
            // reversal, and the point stays.
            const double cross = (b.x() - a.x()) * (c.y() - b.y()) - (b.y() - a.y()) * (c.x() - b.x());
            const double dot = (b.x() - a.x()) * (c.x() - b.x()) + (b.y() - a.y()) * (c.y() - b.y());
            // After an erase i is not advanced, because the next point has moved into its place.
            if (cross == 0 && dot >= 0)
                points.erase(points.begin() + static_cast<ptrdiff_t>(i));
            else
                ++i;
        }
        if (points.size() >= 2)
            AddPolygon(points);
    }
}

} // namespace vcl

#pragma once
// One-pixel lines: Bresenham from each segment's start, leaving out its end point, so
// that a polyline sets every joint once; the dash state runs on across segments.

#include <QPoint>
#include <QRect>

#include <cstdlib>
#include <vector>

namespace vcl {

// Clips a segment reaching far outside Bounds to Bounds widened by a margin; false
// when nothing of it remains near Bounds.
bool ClipLongSegment(QPoint& a, QPoint& b, const QRect& bounds);

// Calls Visit(x, y, drawn) for each pixel of the lines through Points; Dashes
// alternates drawn and skipped pixel counts (empty: all drawn).
template <class Visit>
void RasterizeThinLines(const std::vector<QPoint>& points, const std::vector<int>& dashes, const QRect& bounds,
                        Visit visit)
{
    size_t dashIndex = 0;
    int dashLeft = dashes.empty() ? 0 : dashes[0];
    auto drawn = [&]() {
        if (dashes.empty())
            return true;
        while (dashLeft == 0) {
            dashIndex = (dashIndex + 1) % dashes.size();
            dashLeft = dashes[dashIndex];
        }
        --dashLeft;
        return dashIndex % 2 == 0;
    };
    for (size_t i = 1; i < points.size(); ++i) {
        QPoint a = points[i - 1], b = points[i];
        if (!ClipLongSegment(a, b, bounds))
            continue;
        int x = a.x(), y = a.y();
        const int dx = std::abs(b.x() - x), dy = std::abs(b.y() - y);
        const int sx = b.x() >= x ? 1 : -1, sy = b.y() >= y ? 1 : -1;
        if (dx >= dy) {
            int err = 2 * dy - dx;
            for (int n = 0; n < dx; ++n) {
                visit(x, y, drawn());
                if (err > 0) {
                    y += sy;
                    err -= 2 * dx;
                }
                err += 2 * dy;
                x += sx;
            }
        } else {
            int err = 2 * dx - dy;
            for (int n = 0; n < dy; ++n) {
                visit(x, y, drawn());
                if (err > 0) {
                    x += sx;
                    err -= 2 * dy;
                }
                err += 2 * dx;
                y += sy;
            }
        }
    }
}

} // namespace vcl

#pragma once
// One-pixel lines: Bresenham from each segment's start, leaving out its end point, so
// that a polyline sets every joint once; the dash state runs on across segments. A
// segment reaching outside the bounds is walked only where it can set pixels inside
// them, entered with the exact state of the whole walk, so that the pixels never
// depend on the bounds.

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vcl {

// The steps of a segment's walk that can set pixels inside Bounds: [First, End) of its
// Steps (empty: First = End = 0), with the pixel and the error term at step First.
struct TSegmentWalk {
    int64_t Steps = 0;
    int64_t First = 0;
    int64_t End = 0;
    int X = 0;
    int Y = 0;
    int64_t Err = 0;
};
TSegmentWalk WalkSegment(const QPoint& a, const QPoint& b, const QRect& bounds);

// Drawn and skipped pixel counts, alternating (empty: all drawn), consumed pixel by pixel.
class TDashWalk {
public:
    explicit TDashWalk(const std::vector<int>& dashes)
        : FDashes(dashes), FLeft(dashes.empty() ? 0 : dashes[0])
    {
    }
    bool Next()
    {
        if (FDashes.empty())
            return true;
        while (FLeft == 0) {
            FIndex = (FIndex + 1) % FDashes.size();
            FLeft = FDashes[FIndex];
        }
        --FLeft;
        return FIndex % 2 == 0;
    }
    // As Count calls of Next.
    void Skip(int64_t count);

private:
    const std::vector<int>& FDashes;
    size_t FIndex = 0;
    int FLeft;
};

// Calls Visit(x, y, drawn) for each pixel of the lines through Points that can lie in
// Bounds (and a few next to them); Dashes as TDashWalk.
template <class Visit>
void RasterizeThinLines(const std::vector<QPoint>& points, const std::vector<int>& dashes, const QRect& bounds,
                        Visit visit)
{
    TDashWalk dash(dashes);
    for (size_t i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1], b = points[i];
        const TSegmentWalk walk = WalkSegment(a, b, bounds);
        dash.Skip(walk.First);
        int x = walk.X, y = walk.Y;
        int64_t err = walk.Err;
        const int64_t dx = std::abs(int64_t(b.x()) - a.x()), dy = std::abs(int64_t(b.y()) - a.y());
        const int sx = b.x() >= a.x() ? 1 : -1, sy = b.y() >= a.y() ? 1 : -1;
        if (dx >= dy) {
            for (int64_t n = walk.First; n < walk.End; ++n) {
                visit(x, y, dash.Next());
                if (err > 0) {
                    y += sy;
                    err -= 2 * dx;
                }
                err += 2 * dy;
                x += sx;
            }
        } else {
            for (int64_t n = walk.First; n < walk.End; ++n) {
                visit(x, y, dash.Next());
                if (err > 0) {
                    x += sx;
                    err -= 2 * dy;
                }
                err += 2 * dx;
                y += sy;
            }
        }
        dash.Skip(walk.Steps - walk.End);
    }
}

} // namespace vcl

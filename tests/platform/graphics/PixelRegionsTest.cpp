#include "platform/graphics/PixelRegions.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

using namespace vcl;

namespace {

// The pixels the rasteriser paints for Path when it fills one whole image at once.
QImage PaintedAtOnce(const QPainterPath& path, const QRect& box)
{
    QImage mask(box.size(), QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(-box.left(), -box.top());
    painter.fillPath(path, QColor(0, 0, 0, 255));
    return mask;
}

// The pixels of Region within Box, marked 255 in an 8-bit image of the box.
QImage Marked(const QRegion& region, const QRect& box)
{
    QImage marks(box.size(), QImage::Format_Grayscale8);
    marks.fill(0);
    for (const QRect& r : region.intersected(box))
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(marks.scanLine(y - box.top()) + (r.left() - box.left()), r.width(), uchar(255));
    return marks;
}

QPainterPath Ring(const QRectF& outer, const QRectF& inner)
{
    QPainterPath path;
    path.addEllipse(outer);
    path.addEllipse(inner);
    return path;
}

QPainterPath Triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

// An upright rectangle as one figure of line-tos, run either way round, closed back at
// its start or left for the fill to close.
QPainterPath Rectangle(const QRectF& r, bool reversed, bool closed)
{
    QPainterPath path(r.topLeft());
    if (reversed) {
        path.lineTo(r.bottomLeft());
        path.lineTo(r.bottomRight());
        path.lineTo(r.topRight());
    } else {
        path.lineTo(r.topRight());
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
    }
    if (closed)
        path.closeSubpath();
    return path;
}

// Adds Lines lines of Count small glyph-like rings each, the lines at many heights.
void AddRingLines(QPainterPath& path, int lines, int count)
{
    for (int line = 0; line < lines; ++line)
        for (int i = 0; i < count; ++i) {
            const QRectF cell(i * 23.25, line * 41.5 + (i % 3) * 0.4, 20.5, 30.75);
            path.addEllipse(cell);
            path.addEllipse(cell.adjusted(5.5, 6.25, -5.5, -6.25));
        }
}

// Lines of rings, each figure filled on its own where a strip holds it, and a tall bar
// run the other way round through all of them, whose winding cancels theirs where they
// overlap.
QPainterPath Lines()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    AddRingLines(path, 9, 12);
    QPainterPath bar(QPointF(60.5, -3.5));
    bar.lineTo(60.5, 380.5);
    bar.lineTo(130.25, 380.5);
    bar.lineTo(130.25, -3.5);
    bar.closeSubpath();
    path.addPath(bar.toReversed());
    return path;
}

// Long lines of rings, wider than several tiles of columns, and a wide bar run the other
// way round across the tiles' edges.
QPainterPath WideLines()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    AddRingLines(path, 3, 40);
    path.addPath(Rectangle(QRectF(100.5, 50.5, 699.75, 20.25), false, true));
    return path;
}

// The pixels ForEachPathRun hands out, gathered from whichever threads run.
QRegion RunPixels(const QPainterPath& path, const QRect& limit)
{
    std::mutex guard;
    QRegion pixels;
    ForEachPathRun(path, limit, [&](int y, int x0, int x1) {
        const std::lock_guard lock(guard);
        pixels += QRect(x0, y, x1 - x0, 1);
    });
    return pixels;
}

} // namespace

// Tall shapes are rasterised a strip at a time and wide ones a tile of columns at a time,
// each with the figures that reach it: every pixel must come out as one fill of the whole
// shape paints it, across every strip and tile edge and the limit, as a region, as runs
// and as their bounds.
TEST(PixelRegions, PathPixelsAreThePixelsOneWholeFillPaints)
{
    struct TCase {
        const char* Name;
        QPainterPath Path;
        QRect Limit;
    };
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(-20.3, 7.6, 301.4, 257.9));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(3.5, -40.25, 90, 500), 30, 30);
    // Tall enough for its strips to be shared among threads, each filling a copy of its own.
    QPainterPath tall;
    tall.addEllipse(QRectF(0.25, 0.5, 400, 2400.5));
    const TCase cases[] = {
        {"ellipse", ellipse, QRect(-100, -100, 600, 600)},
        {"ring, odd-even", Ring({0, 0, 200, 200}, {50.5, 60.5, 90, 70}), QRect(-10, -10, 300, 300)},
        {"thin triangle", Triangle({0.5, 0}, {3.2, 400}, {1, 77.7}), QRect(-10, -10, 50, 500)},
        {"rounded rect cut by the limit", rounded, QRect(0, 0, 80, 333)},
        {"one row", Triangle({0, 10.2}, {50, 10.2}, {50, 10.9}), QRect(0, 0, 100, 100)},
        {"lines of figures", Lines(), QRect(-10, -10, 300, 400)},
        {"wide lines of figures", WideLines(), QRect(-10, -10, 1000, 200)},
        {"wide lines cut by the limit", WideLines(), QRect(130, 0, 600, 100)},
        {"tall ellipse", tall, QRect(-10, -10, 420, 2420)},
        // Upright rectangles take one row and one column: edges on and off pixel centres.
        {"rectangle on centres", Rectangle({0.5, 0.5, 10, 90}, false, true), QRect(-10, -10, 50, 150)},
        {"rectangle, reversed, open", Rectangle({-3.25, 7.5, 40.75, 100.5}, true, false), QRect(-10, -10, 80, 150)},
        {"rectangle cut by the limit", Rectangle({2.49, -30.51, 300.02, 500}, false, false), QRect(0, 0, 120, 333)},
        {"rectangle under a pixel wide", Rectangle({2.3, 3, 0.8, 50}, true, true), QRect(-10, -10, 50, 100)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect box = ShapeBox(c.Path, c.Limit);
        ASSERT_FALSE(box.isEmpty());
        const QImage expected = PaintedAtOnce(c.Path, box);
        const QRegion pixels = PathPixels(c.Path, c.Limit);
        const QImage marked = Marked(pixels, box);
        int painted = 0;
        int mismatches = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                const bool inside = expected.constScanLine(y)[x] >= 128;
                painted += inside;
                mismatches += inside != (marked.constScanLine(y)[x] != 0);
            }
        EXPECT_GT(painted, 0);
        EXPECT_EQ(mismatches, 0);
        EXPECT_TRUE(pixels.subtracted(QRegion(box)).isEmpty());
        EXPECT_TRUE(RunPixels(c.Path, c.Limit).xored(pixels).isEmpty());
        EXPECT_EQ(PathPixelBounds(c.Path, c.Limit), pixels.boundingRect());
    }
}

// A path without elements covers nothing, wherever the limit lies.
TEST(PixelRegions, AnEmptyPathCoversNoPixels)
{
    const QRect limit(-50, -50, 100, 100);
    EXPECT_TRUE(PathPixels(QPainterPath(), limit).isEmpty());
    EXPECT_TRUE(RunPixels(QPainterPath(), limit).isEmpty());
    EXPECT_TRUE(PathPixelBounds(QPainterPath(), limit).isEmpty());
}

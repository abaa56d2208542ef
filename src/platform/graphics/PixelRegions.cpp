#include "platform/graphics/PixelRegions.h"

#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/PathFigures.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace vcl {

QRect ShapeBox(const QPainterPath& path, const QRect& limit)
{
    // Cut in floating point first: a huge path's box does not fit in int coordinates.
    const QRectF reach = path.controlPointRect().adjusted(-1, -1, 1, 1).intersected(QRectF(limit));
    return reach.isEmpty() ? QRect() : reach.toAlignedRect().intersected(limit);
}

namespace {

// Rows rasterised at a time: enough strips for the threads of a tall path, few enough
// that a figure (a glyph line's height) is converted in one or two of them. The
// rasteriser's pixels do not depend on where a strip starts, since it moves by whole
// pixels.
constexpr int StripRows = 96;
// Columns of a strip rasterised at a time: a few glyphs of a line across, or a few lines
// of a vertical text.
constexpr int TileColumns = 256;
// Rasterising a strip costs about this many times the bytes of its mask: what decides
// whether the strips are shared among threads.
constexpr int64_t StripCostPerByte = 4;
// Copying a path element costs about as much as this many bytes of pixel work.
constexpr int64_t FigureCopyCostPerElement = 64;

// The first column from X on whose coverage is not Covered, or Width; two columns at a
// time where they are alike.
int RunEnd(const uint32_t* row, int x, int width, bool covered)
{
    const uint64_t alike = covered ? ~uint64_t(0) : uint64_t(CoverageMaskBlack) << 32 | CoverageMaskBlack;
    while (x < width) {
        if (x + 2 <= width) {
            uint64_t pair;
            std::memcpy(&pair, row + x, sizeof pair);
            if (pair == alike) {
                x += 2;
                continue;
            }
        }
        if ((MaskCoverage(row[x]) >= 128) != covered)
            return x;
        ++x;
    }
    return x;
}

// The figures of a path (a move-to and the elements up to the next), each with the
// reach of its points, which holds its curves too. A figure that lies wholly above or
// below a strip adds nothing to the winding of the strip's pixels, so each strip is
// filled with the figures that reach it only, the same elements in the same order: a
// tall path of many small figures (lines of glyphs) costs its figures once or twice
// instead of once per strip. Likewise across: a strip is filled a tile of columns at a
// time.
class TPathStrips {
public:
    TPathStrips(const QPainterPath& path, const QRect& box) : FPath(path), FBox(box)
    {
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo() || FFigures.empty())
                FFigures.push_back({i, i, e.y, e.y, e.x, e.x});
            TFigure& figure = FFigures.back();
            figure.End = i + 1;
            figure.Top = std::min(figure.Top, e.y);
            figure.Bottom = std::max(figure.Bottom, e.y);
            figure.Left = std::min(figure.Left, e.x);
            figure.Right = std::max(figure.Right, e.x);
        }
        // Each figure is copied out once, so that a strip joins the copies of those that
        // reach it whole. Every strip fills a path of its own: Qt caches a path's drawing
        // form in the path on its first fill, so one path filled on several threads at once
        // would race.
        const int figures = static_cast<int>(FFigures.size());
        if (figures == 0)
            return;
        FFigurePaths.resize(FFigures.size());
        ForEachRowBand(figures, FigureCopyCostPerElement * path.elementCount() / figures, [&](int first, int last) {
            for (size_t k = static_cast<size_t>(first); k < static_cast<size_t>(last); ++k)
                AppendFigures(FFigurePaths[k], path, FFigures[k].First, FFigures[k].End);
        });
    }

    int Count() const { return (FBox.height() + StripRows - 1) / StripRows; }
    int64_t BytesPerStrip() const { return static_cast<int64_t>(FBox.width()) * StripRows * 4; }

    // Fills strip Index into Mask (made on first use) and calls Run(y, x0, x1) for the
    // covered runs of its rows, in order.
    template <class Run>
    void Rasterise(int index, QImage& mask, Run run) const
    {
        const int top = FBox.top() + index * StripRows;
        const int rows = std::min(StripRows, FBox.bottom() + 1 - top);
        const std::vector<size_t> reaching = FiguresReaching(top, top + rows);
        if (reaching.empty())
            return;
        // No taller than the box: a single row or a short shape clears and fills no more.
        if (mask.isNull())
            mask = QImage(FBox.width(), std::min(StripRows, FBox.height()), QImage::Format_RGB32);
        FillTiles(mask, reaching, top, rows);
        const int width = FBox.width();
        for (int row = 0; row < rows; ++row) {
            const auto* m = reinterpret_cast<const uint32_t*>(mask.constScanLine(row));
            for (int x = RunEnd(m, 0, width, false); x < width;) {
                const int end = RunEnd(m, x, width, true);
                run(top + row, FBox.left() + x, FBox.left() + end);
                x = RunEnd(m, end, width, false);
            }
        }
    }

private:
    struct TFigure {
        int First;
        int End;
        double Top;
        double Bottom;
        double Left;
        double Right;
    };

    // The figures whose points reach rows Top .. Bottom, one pixel to spare.
    std::vector<size_t> FiguresReaching(int top, int bottom) const
    {
        std::vector<size_t> reaching;
        for (size_t k = 0; k < FFigures.size(); ++k)
            if (FFigures[k].Bottom >= top - 1 && FFigures[k].Top <= bottom + 1)
                reaching.push_back(k);
        return reaching;
    }

    // Fills the Rows rows of the strip from Top into Mask a tile of columns at a time, each
    // tile with the figures of Reaching that reach its columns (one pixel to spare) only:
    // a figure wholly beside a tile adds nothing to the winding of its pixels, and the scan
    // converter, whose work per row grows with the edges the row crosses, then meets a
    // tile's edges only.
    void FillTiles(QImage& mask, const std::vector<size_t>& reaching, int top, int rows) const
    {
        mask.fill(CoverageMaskBlack);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (int left = 0; left < FBox.width(); left += TileColumns) {
            const int columns = std::min(TileColumns, FBox.width() - left);
            const double x0 = FBox.left() + left, x1 = x0 + columns;
            QPainterPath figures;
            figures.setFillRule(FPath.fillRule());
            for (size_t k : reaching)
                if (FFigures[k].Right >= x0 - 1 && FFigures[k].Left <= x1 + 1)
                    figures.addPath(FFigurePaths[k]);
            if (figures.isEmpty())
                continue;
            painter.resetTransform();
            painter.setClipRect(QRect(left, 0, columns, rows));
            painter.translate(-FBox.left(), -top);
            painter.fillPath(figures, QColor(255, 255, 255));
        }
    }

    const QPainterPath& FPath;
    QRect FBox;
    std::vector<TFigure> FFigures;
    std::vector<QPainterPath> FFigurePaths;
};

// Run(strip, y, x0, x1) for the covered runs of every strip of Path over Box; the strips
// are shared among threads when there are enough of them.
template <class Run>
void ForEachStripRun(const QPainterPath& path, const QRect& box, Run run)
{
    const TPathStrips strips(path, box);
    ForEachRowBand(strips.Count(), strips.BytesPerStrip() * StripCostPerByte, [&](int first, int last) {
        QImage mask;
        for (int strip = first; strip < last; ++strip)
            strips.Rasterise(strip, mask, [&](int y, int x0, int x1) { run(strip, y, x0, x1); });
    });
}

// True for a path of one figure of four line-tos (the last back at the start) or three
// that runs round an upright rectangle.
bool IsUprightRectangle(const QPainterPath& path)
{
    const int n = path.elementCount();
    if (n != 4 && n != 5)
        return false;
    for (int i = 1; i < n; ++i)
        if (!path.elementAt(i).isLineTo())
            return false;
    if (n == 5 && QPointF(path.elementAt(4)) != QPointF(path.elementAt(0)))
        return false;
    const QPointF p[4] = {path.elementAt(0), path.elementAt(1), path.elementAt(2), path.elementAt(3)};
    const bool firstAcross = p[0].y() == p[1].y();
    for (int i = 0; i < 4; ++i) {
        const QPointF& a = p[i];
        const QPointF& b = p[(i + 1) % 4];
        if (((i % 2 == 0) == firstAcross) ? a.y() != b.y() : a.x() != b.x())
            return false;
    }
    return true;
}

// The covered runs of each strip of Path over Box, as one-row rectangles in row order.
std::vector<std::vector<QRect>> StripRuns(const QPainterPath& path, const QRect& box)
{
    std::vector<std::vector<QRect>> runs(static_cast<size_t>((box.height() + StripRows - 1) / StripRows));
    ForEachStripRun(path, box, [&](int strip, int y, int x0, int x1) {
        runs[static_cast<size_t>(strip)].emplace_back(x0, y, x1 - x0, 1);
    });
    return runs;
}

// The runs of the one row or column Line of Path's pixels, in order.
std::vector<QRect> LineRuns(const QPainterPath& path, const QRect& line)
{
    std::vector<QRect> runs;
    for (const std::vector<QRect>& strip : StripRuns(path, line))
        runs.insert(runs.end(), strip.begin(), strip.end());
    return runs;
}

// The scan converter gives every row crossing an upright rectangle the same run between
// its two upright sides, and every column the rows those sides cross: its pixels are the
// columns covered in one row by the rows covered in one column, and only that row and
// that column are rasterised. None when the middle row or column misses the rectangle.
std::optional<QRegion> UprightRectanglePixels(const QPainterPath& path, const QRect& box)
{
    const QPoint middle = box.center();
    const std::vector<QRect> columns = LineRuns(path, QRect(box.left(), middle.y(), box.width(), 1));
    std::vector<QRect> rows;
    for (const QRect& r : LineRuns(path, QRect(middle.x(), box.top(), 1, box.height())))
        if (rows.empty() || rows.back().bottom() + 1 != r.top())
            rows.push_back(r);
        else
            rows.back().setBottom(r.bottom());
    if (columns.empty() || rows.empty())
        return std::nullopt;
    QRegion pixels;
    for (const QRect& row : rows)
        for (const QRect& column : columns)
            pixels += QRect(column.left(), row.top(), column.width(), row.height());
    return pixels;
}

} // namespace

void FillCoverage(QImage& mask, const QPainterPath& path, const QPoint& origin, bool antialias, const QRegion* clip)
{
    mask.fill(CoverageMaskBlack);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.translate(-origin.x(), -origin.y());
    if (clip)
        painter.setClipRegion(*clip);
    painter.fillPath(path, QColor(255, 255, 255));
}

QRegion PathPixels(const QPainterPath& path, const QRect& limit)
{
    const QRect box = ShapeBox(path, limit);
    if (box.isEmpty())
        return QRegion();
    if (IsUprightRectangle(path))
        if (std::optional<QRegion> pixels = UprightRectanglePixels(path, box))
            return *pixels;
    const std::vector<std::vector<QRect>> stripRuns = StripRuns(path, box);
    // Rows of runs, equal neighbouring rows merged into bands.
    std::vector<QRect> rects;
    std::vector<QRect> previous, current;
    auto flush = [&rects](std::vector<QRect>& band) {
        rects.insert(rects.end(), band.begin(), band.end());
        band.clear();
    };
    for (const std::vector<QRect>& runs : stripRuns) {
        for (size_t i = 0; i < runs.size();) {
            const int y = runs[i].top();
            current.clear();
            for (; i < runs.size() && runs[i].top() == y; ++i)
                current.push_back(runs[i]);
            bool same = !previous.empty() && previous.size() == current.size() && previous.back().bottom() + 1 == y;
            for (size_t k = 0; same && k < current.size(); ++k)
                same = previous[k].left() == current[k].left() && previous[k].right() == current[k].right();
            if (same) {
                for (QRect& r : previous)
                    r.setBottom(r.bottom() + 1);
            } else {
                flush(previous);
                previous.swap(current);
            }
        }
    }
    flush(previous);
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRect PathPixelBounds(const QPainterPath& path, const QRect& limit)
{
    const QRect box = ShapeBox(path, limit);
    if (box.isEmpty())
        return QRect();
    if (IsUprightRectangle(path))
        if (std::optional<QRegion> pixels = UprightRectanglePixels(path, box))
            return pixels->boundingRect();
    // One box a strip: strips may be scanned on several threads at once.
    std::vector<QRect> stripBounds(static_cast<size_t>((box.height() + StripRows - 1) / StripRows));
    ForEachStripRun(path, box, [&](int strip, int y, int x0, int x1) {
        stripBounds[static_cast<size_t>(strip)] |= QRect(x0, y, x1 - x0, 1);
    });
    QRect bounds;
    for (const QRect& r : stripBounds)
        bounds |= r;
    return bounds;
}

void ForEachPathRun(const QPainterPath& path, const QRect& limit, const std::function<void(int y, int x0, int x1)>& run)
{
    const QRect box = ShapeBox(path, limit);
    if (!box.isEmpty())
        ForEachStripRun(path, box, [&](int, int y, int x0, int x1) { run(y, x0, x1); });
}

QRegion BoundaryPixels(const QRegion& set)
{
    const QRegion interior = set.intersected(set.translated(1, 0))
                                 .intersected(set.translated(-1, 0))
                                 .intersected(set.translated(0, 1))
                                 .intersected(set.translated(0, -1));
    return set.subtracted(interior);
}

} // namespace vcl

#include "platform/graphics/PixelRegions.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vcl {

QRect ShapeBox(const QPainterPath& path, const QRect& limit)
{
    // Cut in floating point first: a huge path's box does not fit in int coordinates.
    const QRectF reach = path.controlPointRect().adjusted(-1, -1, 1, 1).intersected(QRectF(limit));
    return reach.isEmpty() ? QRect() : reach.toAlignedRect().intersected(limit);
}

namespace {

// Rows rasterised at a time. Qt hands a fill of many spans to its thread pool, which for
// the few spans of a strip would cost more than the fill; the rasteriser's pixels do not
// depend on where the strip starts, since it moves by whole pixels.
constexpr int StripRows = 32;

// The covered runs of one mask row, as one-pixel-high rectangles at Y.
void RowSpans(const uchar* row, int width, int left, int y, std::vector<QRect>& spans)
{
    for (int x = 0; x < width;) {
        while (x < width && row[x] < 128)
            ++x;
        const int start = x;
        while (x < width && row[x] >= 128)
            ++x;
        if (x > start)
            spans.emplace_back(left + start, y, x - start, 1);
    }
}

} // namespace

QRegion PathPixels(const QPainterPath& path, const QRect& limit)
{
    const QRect box = ShapeBox(path, limit);
    if (box.isEmpty())
        return QRegion();
    QImage strip(box.width(), std::min(StripRows, box.height()), QImage::Format_Alpha8);
    // Rows of spans, equal neighbouring rows merged into bands.
    std::vector<QRect> rects;
    std::vector<QRect> previous, current;
    auto flush = [&rects](std::vector<QRect>& band) {
        rects.insert(rects.end(), band.begin(), band.end());
        band.clear();
    };
    for (int stripTop = box.top(); stripTop <= box.bottom(); stripTop += strip.height()) {
        strip.fill(0);
        {
            QPainter painter(&strip);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.translate(-box.left(), -stripTop);
            painter.fillPath(path, QColor(0, 0, 0, 255));
        }
        const int rows = std::min(strip.height(), box.bottom() + 1 - stripTop);
        for (int row = 0; row < rows; ++row) {
            const int y = stripTop + row;
            current.clear();
            RowSpans(strip.constScanLine(row), box.width(), box.left(), y, current);
            bool same = !previous.empty() && previous.size() == current.size() && previous.back().bottom() + 1 == y;
            for (size_t i = 0; same && i < current.size(); ++i)
                same = previous[i].left() == current[i].left() && previous[i].right() == current[i].right();
            if (same) {
                for (QRect& r : previous)
                    r.setBottom(r.bottom() + 1);
            } else {
                flush(previous);
                previous = current;
            }
        }
    }
    flush(previous);
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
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

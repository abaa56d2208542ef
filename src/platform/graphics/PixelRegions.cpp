#include "platform/graphics/PixelRegions.h"

#include <QImage>
#include <QPainter>

#include <vector>

namespace vcl {

QRect ShapeBox(const QPainterPath& path, const QRect& limit)
{
    // Cut in floating point first: a huge path's box does not fit in int coordinates.
    const QRectF reach = path.controlPointRect().adjusted(-1, -1, 1, 1).intersected(QRectF(limit));
    return reach.isEmpty() ? QRect() : reach.toAlignedRect().intersected(limit);
}

QRegion PathPixels(const QPainterPath& path, const QRect& limit)
{
    const QRect box = ShapeBox(path, limit);
    if (box.isEmpty())
        return QRegion();
    QImage mask(box.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(-box.left(), -box.top());
        painter.fillPath(path, QColor(0, 0, 0, 255));
    }
    // Rows of spans, equal neighbouring rows merged into bands.
    std::vector<QRect> rects;
    std::vector<QRect> previous, current;
    auto flush = [&rects](std::vector<QRect>& band) {
        rects.insert(rects.end(), band.begin(), band.end());
        band.clear();
    };
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        current.clear();
        for (int x = 0; x < mask.width();) {
            while (x < mask.width() && m[x] < 128)
                ++x;
            const int start = x;
            while (x < mask.width() && m[x] >= 128)
                ++x;
            if (x > start)
                current.emplace_back(box.left() + start, box.top() + y, x - start, 1);
        }
        bool same = !previous.empty() && previous.size() == current.size() &&
                    previous.back().bottom() + 1 == box.top() + y;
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

#pragma once
// Pixel sets of shapes: the pixels whose centres a path covers, as a region or as runs
// handed out row by row, and the outer ring of a pixel set, which one-pixel pens draw
// around closed shapes.

#include <QImage>
#include <QPainterPath>
#include <QRegion>

#include <cstdint>
#include <functional>

namespace vcl {

// Coverage masks are 32-bit images, opaque black where nothing is covered: a path filled
// in opaque white on them takes Qt's direct fill, where on an 8-bit mask Qt would hand
// every batch of many spans to its thread pool and wait for it (per glyph, per strip).
inline constexpr uint32_t CoverageMaskBlack = 0xFF000000;
// The coverage (0 .. 255) of a mask pixel.
inline int MaskCoverage(uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFF);
}
// Clears Mask (Format_RGB32) and fills Path (device units) in it, the mask's top left
// pixel at Origin, within Clip when one is given (device units).
void FillCoverage(QImage& mask, const QPainterPath& path, const QPoint& origin, bool antialias,
                  const QRegion* clip = nullptr);

// The whole-pixel box around Path, one pixel to spare, within Limit.
QRect ShapeBox(const QPainterPath& path, const QRect& limit);
// The pixels whose centres lie inside Path (device units) by its fill rule, within Limit.
QRegion PathPixels(const QPainterPath& path, const QRect& limit);
// The bounding rectangle of PathPixels, found without building the pixel set.
QRect PathPixelBounds(const QPainterPath& path, const QRect& limit);
// The same pixels as runs: Run(y, x0, x1) for the pixels x0 .. x1 - 1 of row y. Tall
// paths are cut into strips that may run on several threads at once, each strip's rows
// in order, so Run must allow calls for different rows at the same time.
void ForEachPathRun(const QPainterPath& path, const QRect& limit, const std::function<void(int y, int x0, int x1)>& run);
// The pixels of Set that have a left, right, upper or lower neighbour outside it.
QRegion BoundaryPixels(const QRegion& set);

} // namespace vcl

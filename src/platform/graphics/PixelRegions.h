#pragma once
// Pixel sets of shapes: the pixels whose centres a path covers, and the outer ring of
// a pixel set, which one-pixel pens draw around closed shapes.

#include <QPainterPath>
#include <QRegion>

namespace vcl {

// The whole-pixel box around Path, one pixel to spare, within Limit.
QRect ShapeBox(const QPainterPath& path, const QRect& limit);
// The pixels whose centres lie inside Path (device units) by its fill rule, within Limit.
QRegion PathPixels(const QPainterPath& path, const QRect& limit);
// The pixels of Set that have a left, right, upper or lower neighbour outside it.
QRegion BoundaryPixels(const QRegion& set);

} // namespace vcl

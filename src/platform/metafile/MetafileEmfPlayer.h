#pragma once
// Playback of an enhanced metafile's records into a device context: lines, polygons,
// Bezier curves, shapes, paths, drawing objects, the mapping and world transform,
// clipping, text and bitmaps. The picture frame is mapped onto a rectangle of the
// DC's device units. Records we do not draw are skipped by their size; a record too
// short for its own fields is skipped too.
//
// Our device contexts map axis-aligned only, so a world transform plays as its scale
// along each axis and its offset; rotation and shear are left out.

#include "platform/graphics/DeviceContext.h"
#include "platform/metafile/MetafileHeader.h"

#include <QByteArray>
#include <QRectF>

namespace vcl {

// Data must have passed ReadMetafileLayout (Layout is its answer).
void PlayEnhancedMetafile(HDC dc, const QByteArray& data, const TMetafileLayout& layout, const QRectF& deviceRect);

} // namespace vcl

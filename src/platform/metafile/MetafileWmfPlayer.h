#pragma once
// Playback of a Windows metafile's records into a device context: lines, polygons,
// shapes, drawing objects, the window origin and extent, clipping, text and device-
// independent bitmaps. The window (the placeable header's bounding box until the
// records set their own) is mapped onto a rectangle of the DC's device units, as a
// picture of this kind is placed; the records' mapping mode and viewport are
// therefore not used. Records we do not draw are skipped by their size.

#include "platform/graphics/DeviceContext.h"
#include "platform/metafile/MetafileHeader.h"

#include <QByteArray>
#include <QRectF>

namespace vcl {

// Data must have passed ReadMetafileLayout (Layout is its answer).
void PlayWindowsMetafile(HDC dc, const QByteArray& data, const TMetafileLayout& layout, const QRectF& deviceRect);

} // namespace vcl

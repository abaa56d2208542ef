#pragma once
// The clip region of a device context, kept in device units.

#include "platform/graphics/DeviceContext.h"

namespace vcl {

// A copy of Region becomes the clip (null: no clip); the complexity of the new clip.
int SelectClipRgn(HDC dc, const HRGN& region);
// Combines the clip with Region (RGN_COPY with null removes the clip). Without a clip
// the DC's whole device takes part.
int ExtSelectClipRgn(HDC dc, const HRGN& region, int mode);
// 1 and a copy in Region when the DC has a clip region, 0 when it has none.
int GetClipRgn(HDC dc, const HRGN& region);
// The clip's bounds in logical units (the device's when there is no clip) and its complexity.
int GetClipBox(HDC dc, TRect& rect);
// Logical rectangles and points.
bool RectVisible(HDC dc, const TRect& rect);
bool PtVisible(HDC dc, int x, int y);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// Device units.
int OffsetClipRgn(HDC dc, int dx, int dy);

// A logical rectangle in device units, normalised.
QRect DeviceRectOf(HDC dc, const TRect& rect);

} // namespace vcl

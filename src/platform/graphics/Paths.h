#pragma once
// Path brackets: between BeginPath and EndPath the drawing routines record figures;
// the closed path can then be read, widened, stroked, filled, or turned into a region
// or the clip. Each of StrokePath, FillPath, StrokeAndFillPath, PathToRegion and
// SelectClipPath uses up the path.

#include "platform/graphics/DeviceContext.h"

namespace vcl {

// Starts a new path (a previous one is discarded).
bool BeginPath(HDC dc);
bool EndPath(HDC dc);
bool AbortPath(HDC dc);
// Closes the current figure of the path being recorded.
bool CloseFigure(HDC dc);
// Turns curves into line segments; the path must be closed (EndPath).
bool FlattenPath(HDC dc);
// Replaces the path by the outline of stroking it with the selected pen, flattened,
// in figures of line segments. False for a pen of one pixel (nothing is widened).
bool WidenPath(HDC dc);
bool StrokePath(HDC dc);
bool FillPath(HDC dc);
bool StrokeAndFillPath(HDC dc);
// The region of the path's area by the polygon fill mode; null without a closed path.
HRGN PathToRegion(HDC dc);
// The bounding box (device units) of the region PathToRegion would make, without making
// it; uses up the path. False, and Box left as it is, without a closed path.
bool PathRegionBox(HDC dc, TRect& box);
// Combines the clip with the path's area by Mode.
bool SelectClipPath(HDC dc, int mode);
// With Size 0, the number of points of the closed path; otherwise copies that many
// points (logical units) and their types (PT_MOVETO 6, PT_LINETO 2, PT_BEZIERTO 4,
// combined with PT_CLOSEFIGURE 1 on a figure's last point) and returns the count.
// -1 when there is no closed path or Size is too small.
int GetPath(HDC dc, TPoint* points, uint8_t* types, int size);

} // namespace vcl

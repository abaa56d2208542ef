#pragma once
// Mapping modes: the window (logical) and viewport (device) origins and extents of a
// device context, and the integer conversions between logical and device points.
// MM_TEXT maps one to one; MM_ANISOTROPIC takes any extents; MM_ISOTROPIC keeps
// both axes at the same scale by shrinking the viewport extent of the larger one.

#include "platform/graphics/DeviceContext.h"

namespace vcl {

// The previous mode, 0 for a mode we do not support (only MM_TEXT, MM_ISOTROPIC and
// MM_ANISOTROPIC are).
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* previous);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* previous);
bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* previous);
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* previous);
// Extents are ignored under MM_TEXT; a zero extent is refused.
bool SetWindowExtEx(HDC dc, int cx, int cy, TSize* previous);
bool SetViewportExtEx(HDC dc, int cx, int cy, TSize* previous);
bool GetWindowOrgEx(HDC dc, TPoint* point);
bool GetViewportOrgEx(HDC dc, TPoint* point);
bool GetWindowExtEx(HDC dc, TSize* size);
bool GetViewportExtEx(HDC dc, TSize* size);
// Converts Count points in place, rounding half away from zero.
bool LPtoDP(HDC dc, TPoint* points, int count);
bool DPtoLP(HDC dc, TPoint* points, int count);
// The same for the two corners of a rectangle.
bool LPtoDP(HDC dc, TRect& rect);
bool DPtoLP(HDC dc, TRect& rect);

} // namespace vcl

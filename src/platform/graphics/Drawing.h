#pragma once
// GDI's drawing routines on a device context, in logical units. Rectangles, ellipses
// and kin cover the pixels from their left/top edge up to, not including, their
// right/bottom edge; lines leave out their end point. While a path is being recorded
// (BeginPath), the routines add figures to the path instead of drawing.

#include "platform/graphics/DeviceContext.h"

namespace vcl {

bool MoveToEx(HDC dc, int x, int y, TPoint* previous);
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const TPoint* points, int count);
bool PolylineTo(HDC dc, const TPoint* points, int count);
bool Polygon(HDC dc, const TPoint* points, int count);
// 3n + 1 points: a start point and n triples (control, control, end).
bool PolyBezier(HDC dc, const TPoint* points, int count);
// 3n points from the current position, which moves to the last end point.
bool PolyBezierTo(HDC dc, const TPoint* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
// Corners are ellipses of Width x Height.
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// The arc of the ellipse in the box from the ray through (XStart, YStart) to the ray
// through (XEnd, YEnd), in the DC's arc direction; equal rays give the whole ellipse.
bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

// Area fills with a given brush; the pen mode does not apply.
bool FillRect(HDC dc, const TRect& rect, const HBRUSH& brush);
// A border one logical unit wide.
bool FrameRect(HDC dc, const TRect& rect, const HBRUSH& brush);
bool InvertRect(HDC dc, const TRect& rect);
// A dotted frame drawn with XOR; drawing it twice removes it.
bool DrawFocusRect(HDC dc, const TRect& rect);
bool FillRgn(HDC dc, const HRGN& region, const HBRUSH& brush);
// With the selected brush.
bool PaintRgn(HDC dc, const HRGN& region);
bool InvertRgn(HDC dc, const HRGN& region);

TColor SetPixel(HDC dc, int x, int y, TColor color);
// CLR_INVALID ($FFFFFFFF) outside the clip or on devices that cannot be read.
TColor GetPixel(HDC dc, int x, int y);

} // namespace vcl

#pragma once
// Routines on point and rectangle records, shared by the drawing code in device
// pixels and in 0.1 mm logical units alike. They hold no state.

#include "platform/core/Types.h"

vcl::TPoint LogPoint(int32_t x, int32_t y);
// The rectangle as given, not normalised.
vcl::TRect LogRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Right - Left: negative for an inverted rectangle.
int32_t RectWidth(const vcl::TRect& rect);
int32_t RectHeight(const vcl::TRect& rect);
// The middle of the rectangle, each coordinate rounded toward zero.
vcl::TPoint RectCenter(const vcl::TRect& rect);
// The rectangle moved so that its centre lies on the point; its size is kept.
vcl::TRect CenterRectOn(const vcl::TRect& rect, const vcl::TPoint& point);
// The largest rectangle with the aspect ratio of rect inside width x height, at the
// top-left corner of rect. Rect must have a non-zero width and height.
vcl::TRect AspectFitRect(const vcl::TRect& rect, int32_t width, int32_t height);
// The smallest rectangle with the aspect ratio of rect covering width x height, at
// the top-left corner of rect. Rect must have a non-zero width and height.
vcl::TRect AspectFillRect(const vcl::TRect& rect, int32_t width, int32_t height);
// The rectangle fitted into the size of bounds and centred on bounds.
vcl::TRect CenterFitRect(const vcl::TRect& rect, const vcl::TRect& bounds);
// The rectangle grown to cover the size of bounds and centred on bounds.
vcl::TRect CenterFillRect(const vcl::TRect& rect, const vcl::TRect& bounds);
// Swaps Left and Right when Right < Left, and Top and Bottom when Bottom < Top.
vcl::TRect& NormalizeRect(vcl::TRect& rect);
// Whether a lies wholly inside b, that is a equals the intersection of a and b.
// An all-zero rectangle counts as inside anything; any other empty one is inside nothing.
bool RectInRect(const vcl::TRect& a, const vcl::TRect& b);
vcl::TPoint AddPoints(const vcl::TPoint& a, const vcl::TPoint& b);
// X raised to Left when below it, then lowered to Right when the given X exceeds
// Right; Y likewise with Top and Bottom.
vcl::TPoint ClampPointToRect(const vcl::TPoint& point, const vcl::TRect& rect);

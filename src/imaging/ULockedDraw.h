#pragma once
// Drawing a graphic onto a canvas while both canvases are locked: the target canvas
// and the canvas the pixels come from (a bitmap's own canvas, or the canvas of a JPEG
// image's decoded bitmap). Both are unlocked in reverse order, also on exceptions.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

// Canvas.StretchDraw(Rect, Graphic) under the locks.
void LockedStretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, vcl::TGraphic* graphic);
// Canvas.Draw(X, Y, Graphic) under the locks.
void LockedDraw(vcl::TCanvas& canvas, int x, int y, vcl::TGraphic* graphic);

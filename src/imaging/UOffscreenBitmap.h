#pragma once
// An off-screen bitmap over part of a canvas with the canvas's logical coordinates, on
// which draw objects and text paint before they are blended back.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"

#include <memory>

// A bitmap of the given pixel format covering Rect within the canvas's clip box
// (inflated by Margin), sized in device pixels; with a copy of Palette when it is not
// null. With CopyPixels it starts with the canvas's pixels there. Its canvas maps the
// canvas's logical coordinates onto its own pixels and sizes fonts as the canvas does.
// A rectangle outside the clip box gives an empty bitmap.
std::unique_ptr<vcl::TBitmap> CreateOffscreenBitmap(vcl::TCanvas& canvas, const vcl::TRect& rect,
                                                    vcl::TPixelFormat pixelFormat, int margin, bool copyPixels,
                                                    const vcl::HPALETTE& palette);

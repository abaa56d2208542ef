#pragma once
// Turning bitmaps by whole degrees (clockwise on the y-down page), keeping the
// transparency of pictures through a mask turned with them.

#include "imaging/USafetyBitmap.h"

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

#include <cstdint>

// Stretches the whole Source to Size and turns it by Angle about its top left
// corner in one mapping; Dest becomes the bounding box of the turned rectangle, with
// BackColor around the picture. Sources of other than 8, 15, 16, 24 or 32 bits per
// pixel leave Dest unchanged.
void RotateBitmap(const vcl::TBitmap& Source, vcl::TBitmap& Dest, int32_t Angle, vcl::TPoint Size,
                  vcl::TColor BackColor);

// Turns Source into Dest as RotateBitmap does, with a white surround. A transparent
// Source has its mask (white where pixels have the transparent colour) turned too,
// in 24 bits with a white surround: Dest becomes transparent with the turned mask as
// its mask, so the surround counts as transparent. When Source's pixel format leaves
// Dest unchanged, nothing happens.
void RotateImage(TSafetyBitmap& Source, TSafetyBitmap& Dest, int32_t Angle, vcl::TPoint Size);

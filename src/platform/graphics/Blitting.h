#pragma once
// Bit-block transfers between device contexts (logical units on both sides). Sources
// are memory DCs; on memory-DC targets the copy, the stretch and every raster
// operation are our own, so they hold on every pixel format.

#include "platform/graphics/DeviceContext.h"

namespace vcl {

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, uint32_t rop);
// Negative widths or heights on one side mirror the image.
bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                int srcHeight, uint32_t rop);
// Raster operations without a source (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS).
bool PatBlt(HDC dest, int x, int y, int width, int height, uint32_t rop);
// Like StretchBlt with SRCCOPY, leaving out the source pixels of TransparentColor.
bool TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                    int srcHeight, TColor transparentColor);
// Copies the pixels of Bits (rows counted from the top) like StretchBlt; the number of
// source rows, 0 on failure.
int StretchDIBits(HDC dest, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const TDibSection& bits, uint32_t rop);

} // namespace vcl

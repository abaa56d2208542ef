#pragma once
// Texture mapping of a rectangle of a bitmap onto an arbitrary quadrilateral, with
// nearest-neighbour sampling in 16.16 fixed point; image rotation is built on it.

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

// Maps SrcRect of Source so that its corners (Left, Top), (Right, Top),
// (Right, Bottom) and (Left, Bottom) land on P0, P1, P2 and P3. Dest becomes the
// bounding box of the four points (reported in DestRect) in Source's pixel format and
// palette, filled with BackColor around the mapped picture. Source must be 8, 15, 16,
// 24 or 32 bits per pixel; for other formats nothing happens. Samples that fall
// outside Source take its nearest edge pixel.
void MapBitmapToQuad(vcl::TBitmap& Dest, vcl::TRect& DestRect, vcl::TPoint P0, vcl::TPoint P1, vcl::TPoint P2,
                     vcl::TPoint P3, const vcl::TBitmap& Source, const vcl::TRect& SrcRect, vcl::TColor BackColor);

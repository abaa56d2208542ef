#pragma once
// Our own bit-block transfers between bitmaps: stretching by nearest pixel (with the
// AND, OR and averaging modes when shrinking), conversion between pixel formats with
// GDI's monochrome rules, every ROP3, mirroring and clipping. Works on scan lines.

#include "platform/graphics/DibSection.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/RenderTarget.h"

#include <QRegion>

namespace vcl {

// Copies SrcRect of Source into DestRect of Dest (negative extents mirror), within
// Clip (device units of Dest). Palette resolves PALETTEINDEX brush colours.
void StretchBltDib(TDibSection& dest, const QRect& destRect, const TDibSection& source, const QRect& srcRect,
                   const TBltParams& params, const QRegion& clip, const HPALETTE& palette);

// The source column (or row) for each of DestLength destination pixels when SrcLength
// source pixels starting at SrcStart are stretched over them: the pixel under the
// centre of each destination pixel, reversed when Mirror is set.
std::vector<int> StretchTable(int srcStart, int srcLength, int destLength, bool mirror);

} // namespace vcl

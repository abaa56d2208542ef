#pragma once
// Integer pixel routines of the imaging library: 16.16 fixed point, strict rectangle
// intersection, the blit clip record of the blenders, the separable bitmap resampler,
// turning pictures by quarter turns, and the recursive Gaussian blur.

#include "imaging/PixelRows.h"

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/Picture.h"

#include <cstdint>

// 16.16 fixed point: a 32-bit signed value whose low 16 bits are the fraction.
constexpr int32_t FixedToInt(int32_t a) { return a >> 16; }
// The product of two 16.16 values, rounded (formed on the 64-bit product).
constexpr int32_t FixedMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b + 32768) >> 16);
}

// False when A or B is empty (Left >= Right or Top >= Bottom) or they do not overlap;
// otherwise R := their common part and true. R is left alone when false.
bool IntersectRectStrict(vcl::TRect& r, const vcl::TRect& a, const vcl::TRect& b);

// Relates a rectangle of bitmap A to one of bitmap B and clips both to their bitmaps.
struct TBlitClip {
    vcl::TRect BoundsA;  // (0, 0, width, height) of bitmap A
    vcl::TRect BoundsB;  // (0, 0, width, height) of bitmap B
    vcl::TRect RectA;    // requested rectangle in A
    vcl::TRect RectB;    // requested rectangle in B
    vcl::TRect ClippedA; // result in A
    vcl::TRect ClippedB; // result in B
    bool Scaled = false; // RectA and RectB differ in width or height
    // 16.16: width and height of ClippedA over those of ClippedB, and the reverse.
    int32_t ScaleAB = 0;
    int32_t ScaleAB2 = 0;
    int32_t ScaleBA = 0;
    int32_t ScaleBA2 = 0;
};

// Fills ClippedA, ClippedB, Scaled and the four factors; false when nothing is left.
bool ClipBlitRects(TBlitClip& clip);

// Resampling filters and edge modes.
constexpr int rfNearest = 0;
constexpr int rfLinear = 1;
constexpr int rfCubic = 2;
constexpr int emClamp = 0;
constexpr int emExtend = 1;
constexpr int emWrap = 2;

// ResampleBitmapRect over the whole of Source with clamped edges.
void ResampleBitmap(vcl::TBitmap* dest, const vcl::TBitmap* source, int filter);
// Resamples SrcRect of Source into the whole of Dest (sized by the caller), which takes
// Source's pixel format. Does nothing for a missing bitmap, a bitmap without pixels,
// a SrcRect that is empty or leaves Source, a format other than pf8bit, pf24bit and
// pf32bit, or a filter or edge mode outside the constants above.
void ResampleBitmapRect(vcl::TBitmap* dest, const vcl::TBitmap* source, const vcl::TRect& srcRect, int filter,
                        int edgeMode);
// The whole of a pf24bit Source resampled as ResampleBitmap does with Filter (linear or
// cubic), into Width x Height opaque 32-bit pixels (blue, green, red, 255) at Dest.
// Nothing for another format or filter.
void ResampleToOpaque32(TPixelRows dest, int width, int height, const vcl::TBitmap& source, int filter);

// Renders Picture into Dest as a pf24bit bitmap turned clockwise by Rotation quarter
// turns (0..3), then mirrored: Flip 1 horizontally, 2 vertically, 3 both. Nothing for a
// picture without graphic or a rotation or flip outside those ranges.
void RotateAndFlipPicture(vcl::TBitmap* dest, vcl::TPicture* picture, int rotation, int flip);

// Blurs the part of Rect inside Bitmap in place: RadiusY down the columns, then RadiusX
// along the rows; a radius below 1 leaves its direction alone. pf8bit, pf24bit and
// pf32bit bitmaps only (every byte a channel); others are left unchanged.
void GaussianBlurRect(vcl::TBitmap* bitmap, const vcl::TRect& rect, double radiusX, double radiusY);
// GaussianBlurRect over the whole bitmap with Radius in both directions.
void BlurBitmap(vcl::TBitmap* bitmap, double radius);

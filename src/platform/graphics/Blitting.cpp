/*
 * Turns blit calls on device contexts into a single StretchBlt on the destination's render target.
 * Each entry point maps its logical rectangles to device units, collects drawing state with
 * ParamsOf and ends in Transfer. StretchBlt and BitBlt first divert raster operations that ignore
 * the source to PatBlt, so the source may then be null. Otherwise it must be a memory context
 * holding a bitmap.
 */
#include "platform/graphics/Blitting.h"

#include "platform/graphics/DeviceRange.h"
#include "platform/graphics/DrawingPaints.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RenderTarget.h"

#include <algorithm>
#include <cstdint>

namespace vcl {

namespace {

// Origin + Extent, held within int.
int32_t ExtentEnd(int origin, int extent)
{
    // Added in 64 bits because the sum can leave int: origin 2147483647 with extent 1 is held at
    // 2147483647.
    const int64_t e = int64_t{origin} + extent;
    return static_cast<int32_t>(std::clamp<int64_t>(e, INT32_MIN, INT32_MAX));
}

// The rectangle between two device points, both held within the device range.
QRect RectBetween(const QPoint& from, const QPoint& to)
{
    const QPoint a = DevicePointWithinRange(from);
    const QPoint b = DevicePointWithinRange(to);
    return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
}

// A logical rectangle given by origin and extent in device units, keeping the signs
// of the extents (they ask for mirroring).
QRect DeviceExtentRect(HDC dc, int x, int y, int width, int height)
{
    // Both corners are mapped rather than the extent, so rectangles sharing a logical edge also
    // share its device edge. Width -4 at x 10 maps points 10 and 6.
    return RectBetween(dc->ToDevicePoint(TPoint{x, y}),
                       dc->ToDevicePoint(TPoint{ExtentEnd(x, width), ExtentEnd(y, height)}));
}

TBltParams ParamsOf(HDC dest, HDC source, uint32_t rop)
{
    TBltParams params;
    params.Rop = rop;
    params.StretchMode = dest->State.StretchMode;
    if (std::optional<TFillPaint> brush = FillPaintOf(dest, dest->State.Brush, 13))
        params.Brush = *brush;
    params.DestTextColor = dest->State.TextColor;
    params.DestBkColor = dest->State.BkColor;
    // StretchBltDib sets a monochrome destination pixel to 1 only where the source colour equals
    // this one. Without a source context the default stays.
    if (source)
        params.SourceBkColor = source->State.BkColor;
    return params;
}

bool Transfer(HDC dest, const QRect& destRect, const TDibSection& bits, const QRect& srcRect, const TBltParams& params)
{
    // While a path is being recorded nothing is drawn, and callers pass the failure on.
    if (dest->State.Path.Recording())
        return false;
    dest->Target().StretchBlt(destRect, bits, srcRect, params, dest->EffectiveClip());
    return true;
}

// Sets bits only on success.
bool SourceBits(HDC source, HBITMAP& bits)
{
    if (!source || !source->IsMemoryDC() || !source->State.Bitmap)
        return false;
    bits = source->State.Bitmap;
    return true;
}

} // namespace

bool StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                int srcHeight, uint32_t rop)
{
    if (!Rop3UsesSource(rop))
        return PatBlt(dest, x, y, width, height, rop);
    HBITMAP bits;
    if (!SourceBits(source, bits))
        return false;
    return Transfer(dest, DeviceExtentRect(dest, x, y, width, height), *bits,
                    DeviceExtentRect(source, srcX, srcY, srcWidth, srcHeight), ParamsOf(dest, source, rop));
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, uint32_t rop)
{
    if (!Rop3UsesSource(rop))
        return PatBlt(dest, x, y, width, height, rop);
    HBITMAP bits;
    if (!SourceBits(source, bits))
        return false;
    // Taking the extent from the mapped destination rules out scaling, and equal signs rule out
    // mirroring: 10 logical units mapped to 20 pixels read 20 source pixels.
    const QRect destRect = DeviceExtentRect(dest, x, y, width, height);
    // The source covers as many device pixels as the destination.
    const QPoint s = DevicePointWithinRange(source->ToDevicePoint(TPoint{srcX, srcY}));
    return Transfer(dest, destRect, *bits, QRect(s.x(), s.y(), destRect.width(), destRect.height()),
                    ParamsOf(dest, source, rop));
}

bool PatBlt(HDC dest, int x, int y, int width, int height, uint32_t rop)
{
    // Transfer needs a bitmap reference; this empty one, built once, serves every call.
    static const TDibSection none(0, 0, TPixelFormat::pf32bit);
    return Transfer(dest, DeviceExtentRect(dest, x, y, width, height), none, QRect(), ParamsOf(dest, nullptr, rop));
}

bool TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                    int srcHeight, TColor transparentColor)
{
    HBITMAP bits;
    if (!SourceBits(source, bits))
        return false;
    TBltParams params = ParamsOf(dest, source, SRCCOPY);
    // Keeps the three colour bytes: 0x02FF8000 becomes 0xFF8000.
    params.TransparentColor = transparentColor & 0xFFFFFF;
    return Transfer(dest, DeviceExtentRect(dest, x, y, width, height), *bits,
                    DeviceExtentRect(source, srcX, srcY, srcWidth, srcHeight), params);
}

int StretchDIBits(HDC dest, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const TDibSection& bits, uint32_t rop)
{
    // The bitmap's own pixels, held within the device range like every other rectangle.
    const QRect source = RectBetween(QPoint(srcX, srcY), QPoint(ExtentEnd(srcX, srcWidth), ExtentEnd(srcY, srcHeight)));
    if (!Transfer(dest, DeviceExtentRect(dest, x, y, width, height), bits, source, ParamsOf(dest, nullptr, rop)))
        return 0;
    // The requested row count, regardless of clipping: -20 gives 20. INT32_MIN has no positive
    // counterpart in int, hence the special case.
    return srcHeight == INT32_MIN ? INT32_MAX : std::abs(srcHeight);
}

} // namespace vcl

/*
 * Surrounds the playing of metafile records with a controlled DC: its state is saved, set to known
 * defaults and restored at the end, and bitmap, polygon, region and clip-path data are checked
 * before they reach the drawing routines. The constructor has to run before the first record,
 * since it captures the clip that later clip changes are cut to. SetMapping writes the axis maps
 * into the DC's window and viewport fields, and the range checks measure points through that
 * mapping, so they hold only for the mapping in force when they run. DibOfRecordParts prepares the
 * bitmap that PlayRecordBitmap then draws.
 */
#include "platform/metafile/MetafilePlayback.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/DeviceRange.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/Region.h"
#include "platform/metafile/MetafileRecordReader.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vcl {

namespace {

// Largest picture a bitmap record may hold, in pixels.
constexpr int64_t MaxRecordPixels = 16 * 1024 * 1024;
// Lies well inside the int32_t range, so a value clamped to it can be cast without overflow.
constexpr double MaxExtent = 1 << 30;
// Region coordinates: far beyond any device, and rectangle sizes still fit QRect.
constexpr double MaxRegionCoordinate = 1 << 28;

int32_t ClampedRound(double v)
{
    // The clamp comes first because casting an out-of-range value would not give a usable result:
    // 5e12 becomes 1073741824.
    return static_cast<int32_t>(std::lround(std::clamp(v, -MaxExtent, MaxExtent)));
}

// Whether the span from Origin over Extent (either sign) covers a pixel of [0, Size)
// and stays within the device range.
bool SpanMeetsBitmap(int64_t origin, int64_t extent, int64_t size)
{
    // A negative extent runs back from the origin: origin 10 with extent -4 covers 6 to 10, which
    // meets a bitmap of size 8 because 6 < 8 and 10 > 0. The 64-bit sum cannot overflow for 32-bit
    // fields.
    const int64_t low = std::min(origin, origin + extent), high = std::max(origin, origin + extent);
    return extent != 0 && low < size && high > 0 && low >= -DeviceCoordinateLimit && high <= DeviceCoordinateLimit;
}

} // namespace

// SaveDC runs in the initialiser list, before the body changes anything, so the saved level holds
// the caller's state. FInitialClip stays empty when the DC has no clip, which the clip methods
// read as no limit.
TMetafilePlayback::TMetafilePlayback(HDC dc) : FDc(dc), FSavedLevel(SaveDC(dc)), FInitialClip(dc->State.Clip)
{
    SelectObject(dc, GetStockPen(TStockObject::BlackPen));
    SelectObject(dc, GetStockBrush(TStockObject::WhiteBrush));
    SelectObject(dc, GetStockFont(TStockObject::SystemFont));
    SetTextColor(dc, clBlack);
    SetBkColor(dc, clWhite);
    SetBkMode(dc, OPAQUE);
    SetROP2(dc, R2_COPYPEN);
    SetPolyFillMode(dc, ALTERNATE);
    SetStretchBltMode(dc, BLACKONWHITE);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    // Position and path are reset in the state itself, so a path the caller had begun or closed is
    // not picked up by the first records.
    dc->State.CurrentPosition = TPoint{};
    dc->State.Path.Clear();
    dc->State.Path.State = TGdiPath::TState::None;
}

TMetafilePlayback::~TMetafilePlayback()
{
    // Restoring by the stored level, not by one step, returns to the caller's state even when
    // records have saved the DC without restoring it.
    RestoreDC(FDc, FSavedLevel);
}

void TMetafilePlayback::SetMapping(const TAxisMap& x, const TAxisMap& y)
{
    // A window extent as large as the scales allow keeps their precision in the
    // DC's integer extents.
    const double largest = std::max({std::abs(x.Scale), std::abs(y.Scale), 1.0});
    // The larger scale decides the window: scales up to 1 give 1073741824, and a scale of 4 gives
    // 268435456, whose viewport extent is then 1073741824 and still fits.
    const int32_t window = static_cast<int32_t>(std::max(1.0, std::floor(MaxExtent / largest)));
    auto viewport = [window](double scale) {
        // A tiny scale can round to 0, and a zero extent would collapse the axis. One unit with
        // the scale's sign keeps the axis usable and its direction right.
        const int32_t v = ClampedRound(scale * window);
        return v != 0 ? v : (scale < 0 ? -1 : 1);
    };
    TDCState& s = FDc->State;
    s.MapMode = MM_ANISOTROPIC;
    s.WindowOrg = TPoint{};
    s.WindowExt = TSize{window, window};
    s.ViewportExt = TSize{viewport(x.Scale), viewport(y.Scale)};
    // The window origin is 0, so the viewport origin alone carries the offset, rounded to a whole
    // device unit.
    s.ViewportOrg = TPoint{ClampedRound(x.Offset), ClampedRound(y.Offset)};
}

void TMetafilePlayback::KeepInsideInitialClip()
{
    if (FInitialClip && FDc->State.Clip)
        FDc->State.Clip = *FDc->State.Clip & *FInitialClip;
}

void TMetafilePlayback::CombineClip(const HRGN& region, int mode)
{
    // A copy replaces the clip outright, so it is cut to the initial clip here instead of going
    // through ExtSelectClipRgn.
    if (mode == RGN_COPY) {
        if (!region)
            FDc->State.Clip = FInitialClip;
        else
            FDc->State.Clip = FInitialClip ? region->Region & *FInitialClip : region->Region;
        return;
    }
    if (region)
        ExtSelectClipRgn(FDc, region, mode);
    // Modes such as RGN_OR can widen the clip, so the result is cut back afterwards.
    KeepInsideInitialClip();
}

void TMetafilePlayback::Select(const TMetafileObject& object)
{
    if (const auto* pen = std::get_if<HPEN>(&object))
        SelectObject(FDc, *pen);
    else if (const auto* brush = std::get_if<HBRUSH>(&object))
        SelectObject(FDc, *brush);
    else if (const auto* font = std::get_if<HFONT>(&object))
        SelectObject(FDc, *font);
}

QRegion MapRegion(const QRegion& region, const TAxisMap& x, const TAxisMap& y)
{
    auto bounded = [](double v) {
        return static_cast<int32_t>(std::lround(std::clamp(v, -MaxRegionCoordinate, MaxRegionCoordinate)));
    };
    QRegion mapped;
    for (const QRect& r : region) {
        // The far edge is left plus width, because QRect::right() is one pixel less. With scale 2
        // a rectangle at 3 of width 2 maps to 6 to 10, and mapping edges keeps neighbouring
        // rectangles touching. A negative scale swaps the edges, which min and max put back in
        // order.
        const double x1 = x.Apply(r.left()), x2 = x.Apply(r.left() + static_cast<double>(r.width()));
        const double y1 = y.Apply(r.top()), y2 = y.Apply(r.top() + static_cast<double>(r.height()));
        const int32_t left = bounded(std::min(x1, x2)), right = bounded(std::max(x1, x2));
        const int32_t top = bounded(std::min(y1, y2)), bottom = bounded(std::max(y1, y2));
        // A rectangle that rounds to no width or height adds nothing.
        if (right > left && bottom > top)
            mapped += QRect(left, top, right - left, bottom - top);
    }
    return mapped;
}

TMetafileDib DibOfRecordParts(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize)
{
    TMetafileDib result;
    if (infoSize < 12)
        return result;
    const uint32_t headerSize = LoadU32(info);
    int64_t width = 0, height = 0;
    // The 12-byte header stores unsigned 16-bit sizes, so its rows can only run bottom-up; the
    // longer headers store signed 32-bit sizes, where a negative height means top-down.
    if (headerSize == 12) {
        width = LoadU16(info + 4);
        height = LoadU16(info + 6);
    } else if (headerSize >= 40 && headerSize <= infoSize) {
        width = static_cast<int32_t>(LoadU32(info + 4));
        height = static_cast<int32_t>(LoadU32(info + 8));
    } else {
        return result;
    }
    result.BottomUp = height > 0;
    // In 64 bits neither the absolute value of the lowest int32_t height nor the product can
    // overflow.
    const int64_t pixels = width * std::abs(height);
    if (width <= 0 || height == 0 || pixels > MaxRecordPixels)
        return result;
    // The pixel bytes must be there: whole rows for plain pixels, and for run-length
    // data no more pixels than its runs can reach.
    const uint32_t planes = headerSize == 12 ? LoadU16(info + 8) : LoadU16(info + 12);
    const uint32_t bitCount = headerSize == 12 ? LoadU16(info + 10) : LoadU16(info + 14);
    const uint32_t compression = headerSize == 12 ? 0 : LoadU32(info + 16);
    if (planes != 1 || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
                        bitCount != 32))
        return result;
    // Counts everything after the header, colour table included, so the tests below are upper
    // bounds and not exact sizes.
    const int64_t available = static_cast<int64_t>(infoSize - headerSize) + static_cast<int64_t>(bitsSize);
    const int64_t colorsUsed = headerSize == 12 ? 0 : LoadU32(info + 32);
    if (colorsUsed * 4 > available)
        return result;
    if (compression == 0 || compression == 3) {
        // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, giving (120 + 31) / 32
        // * 4 = 16 bytes, so 3 rows need 48.
        const int64_t stride = ((width * bitCount + 31) / 32) * 4;
        if (stride * std::abs(height) > available)
            return result;
    } else if (pixels > available * 512 + 65536 || (infoSize >= 24 && LoadU32(info + 20) > available)) {
        return result; // more pixels, or a larger stated data size, than the bytes hold
    }
    QByteArray packed(reinterpret_cast<const char*>(info), static_cast<qsizetype>(infoSize));
    packed.append(reinterpret_cast<const char*>(bits), static_cast<qsizetype>(bitsSize));
    const QByteArray file = BitmapFileOfPackedDib(packed);
    TMemoryStream stream;
    stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
    // Writing leaves the position at the end, so it must go back to the start before reading.
    stream.SetPosition(0);
    try {
        result.Dib = ReadBitmapFile(stream);
    } catch (const Exception&) {
        // A damaged bitmap draws nothing; the rest of the picture still plays.
        result.Dib.reset();
    }
    return result;
}

void PlayRecordBitmap(HDC dc, const TRecordExtent& dest, const TMetafileDib& dib, const TRecordExtent& source,
                      bool fromBottom, uint32_t rop)
{
    if (!dib.Dib)
        return;
    if (!Rop3UsesSource(rop)) {
        PatBlt(dc, dest.X, dest.Y, dest.Width, dest.Height, rop);
        return;
    }
    const TDibSection& bits = *dib.Dib;
    // Turns a Y counted from the bottom into one counted from the top: in a bitmap 100 high, Y 10
    // with height 20 gives 70.
    const int64_t top = fromBottom && dib.BottomUp ? int64_t{bits.Height()} - source.Y - source.Height : source.Y;
    if (!SpanMeetsBitmap(source.X, source.Width, bits.Width()) || !SpanMeetsBitmap(top, source.Height, bits.Height()))
        return;
    StretchDIBits(dc, dest.X, dest.Y, dest.Width, dest.Height, source.X, static_cast<int32_t>(top), source.Width,
                  source.Height, bits, rop);
}

} // namespace vcl

namespace vcl {

void PlayPolyPolygon(HDC dc, const std::vector<std::vector<TPoint>>& polygons)
{
    // With no path being recorded, a bracket of its own collects the polygons so that they are
    // filled together. A path already open belongs to the caller and must not be ended here.
    const bool bracket = !dc->State.Path.Recording();
    if (bracket)
        BeginPath(dc);
    for (const std::vector<TPoint>& polygon : polygons)
        if (polygon.size() >= 2)
            Polygon(dc, polygon.data(), static_cast<int>(polygon.size()));
    if (bracket) {
        EndPath(dc);
        StrokeAndFillPath(dc);
    }
}

namespace {

constexpr double MaxDevice = 1 << 24;

bool DevicePointFits(HDC dc, double x, double y)
{
    const QPointF p = dc->ToDevice(x, y);
    return std::abs(p.x()) <= MaxDevice && std::abs(p.y()) <= MaxDevice;
}

bool PenFits(HDC dc)
{
    // The pen width is scaled by the X axis alone, and no pen counts as fitting. A width of 1000
    // at scale 20000 is 20000000, above the limit of 16777216, and fails.
    const HPEN pen = GetCurrentPen(dc);
    return !pen || std::abs(pen->Width * dc->ScaleX()) <= MaxDevice;
}

} // namespace

bool OnDevice(HDC dc, std::initializer_list<QPointF> points)
{
    return PenFits(dc) &&
           std::all_of(points.begin(), points.end(), [dc](const QPointF& p) { return DevicePointFits(dc, p.x(), p.y()); });
}

bool OnDevice(HDC dc, const std::vector<TPoint>& points)
{
    return PenFits(dc) &&
           std::all_of(points.begin(), points.end(), [dc](const TPoint& p) { return DevicePointFits(dc, p.X, p.Y); });
}

bool PlaySelectClipPath(HDC dc, int mode)
{
    TGdiPath& path = dc->State.Path;
    if (path.State != TGdiPath::TState::Closed)
        return false;
    // The one-pixel margin puts the edges made by the cut outside the device.
    const QRectF device = QRectF(dc->DeviceBounds()).adjusted(-1, -1, 1, 1);
    QPainterPath area = path.ToPainterPath(true);
    if (!device.contains(area.boundingRect())) {
        QPainterPath box;
        box.addRect(device);
        // The fill rule must be set before the intersection, which uses it to decide what is
        // inside the path.
        area.setFillRule(dc->State.PolyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        path.AssignOutline(area.intersected(box));
    }
    return SelectClipPath(dc, mode);
}

bool PlaybackFontFits(HDC dc)
{
    constexpr double MaxFontPixels = 4096;
    const HFONT font = GetCurrentFont(dc);
    if (!font)
        return true;
    // Absolute values are compared because lfHeight may be negative: -300 at scale 20 is 6000
    // pixels and is refused.
    return std::abs(font->LogFont.lfHeight * dc->ScaleY()) <= MaxFontPixels &&
           std::abs(font->LogFont.lfWidth * dc->ScaleX()) <= MaxFontPixels;
}

} // namespace vcl

/*
 * Plays an enhanced metafile by walking its records and turning each into a drawing call on the
 * device context. The player keeps the recorded mapping (world transform, window, viewport) itself
 * and combines it with a fixed map from reference-device pixels to the destination rectangle.
 * Records that change the mapping must therefore end in ApplyMapping, or later drawing uses the
 * old one. Created objects go into a table by the index in the record and are selected from there.
 * Handlers read their fields in order and check the reader before acting, so a record cut short is
 * skipped.
 */
#include "platform/metafile/MetafileEmfPlayer.h"

#include "platform/core/Cp932.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/Text.h"
#include "platform/metafile/MetafilePlayback.h"
#include "platform/metafile/MetafileRecordReader.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

// Record type numbers as stored in the file. The 16-bit point records 85 to 91 lie exactly 83
// above their 32-bit counterparts 2 to 8, and PolyPoints relies on that distance.
enum : uint32_t {
    EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5, EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9, EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_SETPIXELV = 15, EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20, EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_OFFSETCLIPRGN = 26, EMR_MOVETOEX = 27,
    EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32,
    EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47,
    EMR_LINETO = 54, EMR_SETARCDIRECTION = 57, EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64, EMR_FLATTENPATH = 65, EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_FILLRGN = 71, EMR_INVERTRGN = 73, EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75, EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91, EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
};

// The fixed mapping modes beside MM_TEXT, MM_ISOTROPIC and MM_ANISOTROPIC.
constexpr int MM_LOMETRIC = 2, MM_HIMETRIC = 3, MM_LOENGLISH = 4, MM_HIENGLISH = 5, MM_TWIPS = 6;
// With this option each character has an x and a y advance in the record, so the entries are 8
// bytes apart instead of 4.
constexpr uint32_t ETO_PDY = 0x2000;
// Set in an object index that names a stock object rather than a slot of the object table.
constexpr uint32_t StockObjectBit = 0x80000000;
// Limits how far an index taken from a record can make the object table grow.
constexpr size_t MaxObjects = 65536;

// A world transform: x' = M11 x + M21 y + Dx, y' = M12 x + M22 y + Dy.
struct TXForm {
    double M11 = 1, M12 = 0, M21 = 0, M22 = 1, Dx = 0, Dy = 0;

    // This transform followed by Next.
    TXForm Then(const TXForm& n) const
    {
        // The order matters: a scale by 2 followed by a shift of 10 gives 2x + 10, while the shift
        // followed by the scale gives 2x + 20.
        return {M11 * n.M11 + M12 * n.M21, M11 * n.M12 + M12 * n.M22, M21 * n.M11 + M22 * n.M21,
                M21 * n.M12 + M22 * n.M22, Dx * n.M11 + Dy * n.M21 + n.Dx, Dx * n.M12 + Dy * n.M22 + n.Dy};
    }
};

// The metafile's own mapping from logical units to reference-device pixels.
struct TEmfMapping {
    // The extents start at 1 and the records that change them refuse zero, because PageScales
    // divides by the window extent.
    int MapMode = MM_TEXT;
    TPoint WindowOrg;
    TSize WindowExt{1, 1};
    TPoint ViewportOrg;
    TSize ViewportExt{1, 1};
    TXForm World;
};

// Level is what SaveDC returned. The mapping is saved beside it because the device context knows
// only the combined result, not the window, viewport and world parts.
struct TSavedState {
    int Level;
    TEmfMapping Mapping;
};

// Removes the stock bit and picks by number. Several font numbers share the system font, and a
// number not listed, such as 9 or 15, gives an empty object.
TMetafileObject StockObject(uint32_t index)
{
    switch (index & ~StockObjectBit) {
    case 0: return GetStockBrush(TStockObject::WhiteBrush);
    case 1: return GetStockBrush(TStockObject::LightGrayBrush);
    case 2: return GetStockBrush(TStockObject::GrayBrush);
    case 3: return GetStockBrush(TStockObject::DarkGrayBrush);
    case 4: return GetStockBrush(TStockObject::BlackBrush);
    case 5: return GetStockBrush(TStockObject::NullBrush);
    case 6: return GetStockPen(TStockObject::WhitePen);
    case 7: return GetStockPen(TStockObject::BlackPen);
    case 8: return GetStockPen(TStockObject::NullPen);
    case 10: case 11: case 12: case 13: case 14: case 16: return GetStockFont(TStockObject::SystemFont);
    case 17: return GetStockFont(TStockObject::DefaultGuiFont);
    case 18: return GetStockBrush(TStockObject::WhiteBrush); // DC brush
    case 19: return GetStockPen(TStockObject::BlackPen);     // DC pen
    default: return {};
    }
}

// The top byte of a COLORREF is not part of the colour, so it is dropped: 0x020000FF becomes
// 0x000000FF, plain red.
TColor ColorOf(uint32_t colorRef)
{
    return static_cast<TColor>(colorRef & 0x00FFFFFF);
}

// The constructor fixes the device map once. After that only records change the state, through
// Play and Record, so one instance serves one playback.
class TEmfPlayer {
public:
    TEmfPlayer(HDC dc, const TEnhMetaHeader& header, const QRectF& deviceRect)
        : FPlayback(dc), FDc(dc), FHeader(header), FObjects(std::max<size_t>(header.Handles, 1))
    {
        // Reference-device pixels onto the DC's device: the frame (0.01 mm) onto the
        // rectangle, or the bounds when the frame is empty.
        const double pixelsPerUnitX = header.Device.cx / (header.Millimeters.cx * 100.0);
        const double pixelsPerUnitY = header.Device.cy / (header.Millimeters.cy * 100.0);
        // The frame is in 0.01 mm. With a reference device of 1920 pixels over 480 mm the factor
        // is 1920 / 48000 = 0.04, so a right edge of 10000 lies at pixel 400.
        double left = header.Frame.Left * pixelsPerUnitX;
        double right = header.Frame.Right * pixelsPerUnitX;
        double top = header.Frame.Top * pixelsPerUnitY;
        double bottom = header.Frame.Bottom * pixelsPerUnitY;
        if (right <= left || bottom <= top) {
            left = header.Bounds.Left;
            // Bounds include their last pixel, hence the added 1: bounds from 0 to 99 are 100
            // pixels wide.
            right = header.Bounds.Right + 1.0;
            top = header.Bounds.Top;
            bottom = header.Bounds.Bottom + 1.0;
        }
        // When the bounds are empty too there is nothing to scale by. The divisions below are
        // skipped and Play returns at once.
        FValid = right > left && bottom > top;
        if (FValid) {
            FDeviceX.Scale = deviceRect.width() / (right - left);
            // The offset puts the left edge on the rectangle's left edge. A source from 100 to 300
            // on a target from 50 to 450 has scale 2 and offset -150, so 100 goes to 50 and 300 to
            // 450.
            FDeviceX.Offset = deviceRect.left() - left * FDeviceX.Scale;
            FDeviceY.Scale = deviceRect.height() / (bottom - top);
            FDeviceY.Offset = deviceRect.top() - top * FDeviceY.Scale;
        }
        // Sets the default mapping now, since a metafile may draw before its first mapping record.
        ApplyMapping();
    }

    // First is the offset of the first record after the header and must not exceed size, because
    // the loop subtracts unsigned values.
    void Play(const uint8_t* data, size_t size, size_t first)
    {
        if (!FValid)
            return;
        for (size_t at = first; size - at >= 8;) {
            const uint32_t type = LoadU32(data + at);
            const uint32_t recordSize = LoadU32(data + at + 4);
            // A size of at least 8 makes the loop advance, and one within the remaining bytes
            // keeps at from passing the end. A bad size ends the playback, and what has been drawn
            // so far stays.
            if (recordSize < 8 || recordSize > size - at || type == EMR_EOF)
                return;
            // The reader covers this one record and counts positions from its start. Offsets
            // stored in the record can therefore be passed to Has and At unchanged.
            TMetafileRecordReader r(data + at, recordSize);
            r.Seek(8);
            Record(type, r);
            at += recordSize;
        }
    }

private:
    void Record(uint32_t type, TMetafileRecordReader& r);

    // Page-to-device scale of one axis for the current mapping mode.
    void PageScales(double& sx, double& sy) const
    {
        const TEmfMapping& m = FMapping;
        double unitsPerMm = 0;
        // Logical units per millimetre of the fixed modes. The English and twips modes count per
        // inch, hence the division by 25.4.
        switch (m.MapMode) {
        case MM_LOMETRIC: unitsPerMm = 10; break;
        case MM_HIMETRIC: unitsPerMm = 100; break;
        case MM_LOENGLISH: unitsPerMm = 100 / 25.4; break;
        case MM_HIENGLISH: unitsPerMm = 1000 / 25.4; break;
        case MM_TWIPS: unitsPerMm = 1440 / 25.4; break;
        default: break;
        }
        if (unitsPerMm > 0) {
            // In MM_LOMETRIC, 1920 pixels over 480 mm give 1920 / 4800 = 0.4 pixels per unit. The
            // y scale is negative because y points up in these modes.
            sx = FHeader.Device.cx / (FHeader.Millimeters.cx * unitsPerMm);
            sy = -FHeader.Device.cy / (FHeader.Millimeters.cy * unitsPerMm);
            return;
        }
        if (m.MapMode == MM_ISOTROPIC || m.MapMode == MM_ANISOTROPIC) {
            // The signs of the extents are kept, so a negative extent flips its axis.
            sx = static_cast<double>(m.ViewportExt.cx) / m.WindowExt.cx;
            sy = static_cast<double>(m.ViewportExt.cy) / m.WindowExt.cy;
            if (m.MapMode == MM_ISOTROPIC) {
                // Both axes take the smaller magnitude and each keeps its own sign: scales of 2
                // and -3 become 2 and -2.
                const double s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
            return;
        }
        // MM_TEXT maps one unit to one pixel and ignores the extents, though the origins still
        // apply.
        sx = sy = 1;
    }

    // Rebuilds the whole map from FMapping each time instead of adjusting the previous one, so it
    // can be called after any change without errors adding up.
    void ApplyMapping()
    {
        double sx = 1, sy = 1;
        PageScales(sx, sy);
        const TEmfMapping& m = FMapping;
        const TXForm& w = m.World;
        // Axis-aligned part of the world transform: a pure scale keeps its sign, a
        // rotated or sheared one plays at the length of its axis.
        const double wx = (w.M12 == 0 && w.M21 == 0) ? w.M11 : std::copysign(std::hypot(w.M11, w.M12), w.M11);
        // With M21 = -3 and M22 = 4 the y scale is 5, the length of that axis. The cross terms
        // themselves are not passed on, because the playback takes one map per axis.
        const double wy = (w.M12 == 0 && w.M21 == 0) ? w.M22 : std::copysign(std::hypot(w.M21, w.M22), w.M22);
        // This is (x - window origin) * scale + viewport origin with the constant part collected.
        // For scale 2, window origin 10 and viewport origin 5 the offset is -15, so x = 10 lands
        // on 5.
        const TAxisMap pageX{sx, m.ViewportOrg.X - m.WindowOrg.X * sx};
        const TAxisMap pageY{sy, m.ViewportOrg.Y - m.WindowOrg.Y * sy};
        // Read from the inside out: the world transform comes first, then the page map, then the
        // map onto the destination. Another nesting would scale the offsets wrongly.
        FPlayback.SetMapping(FDeviceX.After(pageX.After({wx, w.Dx})), FDeviceY.After(pageY.After({wy, w.Dy})));
    }

    static TPoint ReadPoint(TMetafileRecordReader& r)
    {
        TPoint p;
        p.X = r.I32();
        p.Y = r.I32();
        return p;
    }
    static TRect ReadRect(TMetafileRecordReader& r)
    {
        TRect rect;
        rect.Left = r.I32();
        rect.Top = r.I32();
        rect.Right = r.I32();
        rect.Bottom = r.I32();
        return rect;
    }
    // Count points of 32 or 16 bits each coordinate; empty when the record is short.
    static std::vector<TPoint> ReadPoints(TMetafileRecordReader& r, uint32_t count, bool small)
    {
        // The size check comes before the resize, so a huge count in a short record allocates
        // nothing. Widening count first keeps the product from wrapping where size_t has 64 bits.
        std::vector<TPoint> points;
        const size_t each = small ? 4 : 8;
        if (!r.Has(r.Position(), static_cast<size_t>(count) * each))
            return points;
        points.resize(count);
        for (TPoint& p : points) {
            p.X = small ? r.I16() : r.I32();
            p.Y = small ? r.I16() : r.I32();
        }
        return points;
    }

    // The region of an RGNDATA at the reader's position, in the DC's device units;
    // null when the data is short.
    HRGN ReadRegion(TMetafileRecordReader& r)
    {
        // The header is four 32-bit values and a bounds rectangle, 32 bytes together, which is the
        // minimum EMR_EXTSELECTCLIPRGN tests for. Then come count rectangles of 16 bytes.
        r.U32(); // header size
        r.U32(); // type
        const uint32_t count = r.U32();
        r.U32(); // size
        ReadRect(r); // bounds
        if (!r.Ok() || !r.Has(r.Position(), static_cast<size_t>(count) * 16))
            return nullptr;
        // Coordinates beyond any device are cut to a range whose sizes fit QRect.
        auto bounded = [](int32_t v) { return std::clamp(v, -(1 << 28), 1 << 28); };
        QRegion region;
        for (uint32_t i = 0; i < count; ++i) {
            const TRect rect = ReadRect(r);
            const int left = bounded(rect.Left), top = bounded(rect.Top);
            const int right = bounded(rect.Right), bottom = bounded(rect.Bottom);
            // Empty or inverted rectangles add nothing, so a region of only such rectangles is
            // empty but not null.
            if (right > left && bottom > top)
                region += QRect(left, top, right - left, bottom - top);
        }
        // Only the fixed device map is applied here. The current window, viewport and world
        // transform play no part.
        return std::make_shared<TRegionObject>(MapRegion(region, FDeviceX, FDeviceY));
    }

    // Index 0 is not a usable slot and gives null, as does an index past the limit. The table
    // grows when an index exceeds the header's handle count. Growing may move the elements, so the
    // pointer holds only until the next call.
    TMetafileObject* Slot(uint32_t index)
    {
        if (index == 0 || index >= MaxObjects)
            return nullptr;
        if (index >= FObjects.size())
            FObjects.resize(index + 1);
        return &FObjects[index];
    }

    // An index beyond the table gives an empty object, like a slot that was never filled or was
    // deleted. Unlike Slot, this never grows the table.
    TMetafileObject ObjectAt(uint32_t index) const
    {
        if (index & StockObjectBit)
            return StockObject(index);
        return index < FObjects.size() ? FObjects[index] : TMetafileObject{};
    }

    TMetafileDib ReadDib(TMetafileRecordReader& r, uint32_t offInfo, uint32_t cbInfo, uint32_t offBits,
                         uint32_t cbBits) const
    {
        // Both parts must lie inside the record. Otherwise, or when there is no bitmap header, the
        // result is an empty bitmap.
        if (cbInfo == 0 || !r.Has(offInfo, cbInfo) || !r.Has(offBits, cbBits))
            return {};
        return DibOfRecordParts(r.At(offInfo), cbInfo, r.At(offBits), cbBits);
    }

    void PolyPoints(uint32_t type, TMetafileRecordReader& r, bool small);
    void PolyPolyPoints(uint32_t type, TMetafileRecordReader& r, bool small);
    void Text(TMetafileRecordReader& r, bool wide);
    void Blit(uint32_t type, TMetafileRecordReader& r);
    void CreateObject(uint32_t type, TMetafileRecordReader& r);

    TMetafilePlayback FPlayback;
    HDC FDc;
    TEnhMetaHeader FHeader;
    // Indexed directly by the object number in the records. Slot 0 exists but stays empty.
    std::vector<TMetafileObject> FObjects;
    TEmfMapping FMapping;
    // A stack with the newest state last, growing and shrinking along with the SaveDC and
    // RestoreDC calls on the device context.
    std::vector<TSavedState> FSaved;
    // Reference-device pixels to the device of the context, set in the constructor and constant
    // afterwards.
    TAxisMap FDeviceX, FDeviceY;
    bool FValid = false;
};

void TEmfPlayer::PolyPoints(uint32_t type, TMetafileRecordReader& r, bool small)
{
    ReadRect(r); // bounds
    const uint32_t count = r.U32();
    const std::vector<TPoint> points = ReadPoints(r, count, small);
    // ReadPoints returns nothing when the record is too short for its count. A record whose points
    // fail OnDevice is skipped as a whole, not cut down.
    if (points.empty() || !OnDevice(FDc, points))
        return;
    const int n = static_cast<int>(points.size());
    // Brings the 16-bit types onto the 32-bit ones: EMR_POLYLINE16 is 87, and 87 - 83 = 4 is
    // EMR_POLYLINE.
    switch (small ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type) {
    case EMR_POLYBEZIER: PolyBezier(FDc, points.data(), n); break;
    case EMR_POLYGON: Polygon(FDc, points.data(), n); break;
    case EMR_POLYLINE: Polyline(FDc, points.data(), n); break;
    case EMR_POLYBEZIERTO: PolyBezierTo(FDc, points.data(), n); break;
    case EMR_POLYLINETO: PolylineTo(FDc, points.data(), n); break;
    default: break;
    }
}

void TEmfPlayer::PolyPolyPoints(uint32_t type, TMetafileRecordReader& r, bool small)
{
    ReadRect(r); // bounds
    const uint32_t polygons = r.U32();
    const uint32_t total = r.U32();
    // Checked before the vector is allocated, because the number of figures comes straight from
    // the record.
    if (!r.Has(r.Position(), static_cast<size_t>(polygons) * 4))
        return;
    std::vector<uint32_t> counts(polygons);
    // Summed in 64 bits, since two counts of 0x80000000 would wrap to 0 in 32 bits and could then
    // match a wrong total.
    uint64_t sum = 0;
    for (uint32_t& c : counts) {
        c = r.U32();
        sum += c;
    }
    // This match, with the check of points.size() below, keeps the iterator ranges that split the
    // points inside the vector.
    if (sum != total)
        return;
    const std::vector<TPoint> points = ReadPoints(r, total, small);
    if (points.size() != total || !OnDevice(FDc, points))
        return;
    std::vector<std::vector<TPoint>> figures;
    size_t at = 0;
    for (uint32_t c : counts) {
        figures.emplace_back(points.begin() + static_cast<ptrdiff_t>(at), points.begin() + static_cast<ptrdiff_t>(at + c));
        at += c;
    }
    // The figures of a polygon record go over in a single call so the fill mode can work across
    // them, for example to leave holes. Polylines have no interior and are drawn one by one.
    if (type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16) {
        PlayPolyPolygon(FDc, figures);
        return;
    }
    for (const std::vector<TPoint>& figure : figures)
        Polyline(FDc, figure.data(), static_cast<int>(figure.size()));
}

// Reads the fixed fields first. The string and the advances lie elsewhere in the record, at
// offsets counted from its start. Chars counts UTF-16 units when wide and bytes otherwise.
void TEmfPlayer::Text(TMetafileRecordReader& r, bool wide)
{
    ReadRect(r); // bounds
    r.U32();     // graphics mode
    r.F32();     // x scale
    r.F32();     // y scale
    const TPoint at = ReadPoint(r);
    const uint32_t chars = r.U32();
    const uint32_t offString = r.U32();
    const uint32_t options = r.U32();
    const TRect rect = ReadRect(r);
    const uint32_t offDx = r.U32();
    const size_t charSize = wide ? 2 : 1;
    if (!r.Ok() || !r.Has(offString, static_cast<size_t>(chars) * charSize) || !PlaybackFontFits(FDc))
        return;
    QString text;
    if (wide)
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(r.At(offString)), static_cast<qsizetype>(chars));
    else
        text = FromCp932(QByteArrayView(r.At(offString), static_cast<qsizetype>(chars)));
    std::vector<int> dx;
    const size_t step = (options & ETO_PDY) ? 2 : 1;
    // Only wide text uses the recorded advances. In byte text a two-byte character of code page
    // 932 becomes a single UTF-16 unit, so a list matching the byte count would go out of step.
    if (offDx != 0 && wide && r.Has(offDx, static_cast<size_t>(chars) * 4 * step)) {
        // One advance per UTF-16 unit as recorded.
        dx.resize(static_cast<size_t>(text.size()));
        // Takes the x advance and steps over the y advance when there is one: for i = 3 that is 12
        // bytes into the list, or 24 with ETO_PDY.
        for (size_t i = 0; i < dx.size(); ++i)
            dx[i] = static_cast<int32_t>(LoadU32(r.At(offDx + i * 4 * step)));
    }
    // An upper limit for how far the text runs, from absolute values so that negative advances
    // cannot cancel: 10, -4 and 10 give 24. It is added on both axes for the check below. Without
    // recorded advances it is 0 and only the reference point is tested.
    double reach = 0;
    for (int advance : dx)
        reach += std::abs(static_cast<double>(advance));
    // Other option bits are not passed on. The rectangle counts only when one of these two is set,
    // and otherwise it is neither checked nor given to ExtTextOut.
    const uint32_t drawn = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (!OnDevice(FDc, {QPointF(at.X, at.Y), QPointF(at.X + reach, at.Y + reach)}) ||
        (drawn && !OnDevice(FDc, {QPointF(rect.Left, rect.Top), QPointF(rect.Right, rect.Bottom)})))
        return;
    ExtTextOut(FDc, at.X, at.Y, drawn, drawn ? &rect : nullptr, text, dx.empty() ? nullptr : dx.data());
}

void TEmfPlayer::Blit(uint32_t type, TMetafileRecordReader& r)
{
    ReadRect(r); // bounds
    if (type == EMR_STRETCHDIBITS) {
        // Declarators are evaluated from left to right, so the order of the names here is the
        // order of the fields in the record. Rearranging them would read the wrong values.
        const int32_t xDest = r.I32(), yDest = r.I32(), xSrc = r.I32(), ySrc = r.I32();
        const int32_t cxSrc = r.I32(), cySrc = r.I32();
        const uint32_t offInfo = r.U32(), cbInfo = r.U32(), offBits = r.U32(), cbBits = r.U32();
        r.U32(); // colour usage
        const uint32_t rop = r.U32();
        const int32_t cxDest = r.I32(), cyDest = r.I32();
        // The sums are made in double because position plus size can exceed the range of int32_t.
        if (!r.Ok() || !OnDevice(FDc, {QPointF(xDest, yDest), QPointF(xDest + double(cxDest), yDest + double(cyDest))}))
            return;
        PlayRecordBitmap(FDc, {xDest, yDest, cxDest, cyDest}, ReadDib(r, offInfo, cbInfo, offBits, cbBits),
                         {xSrc, ySrc, cxSrc, cySrc}, true, rop);
        return;
    }
    // This layout differs from the one above: the destination size follows its position, and the
    // source size comes last or is absent.
    const int32_t xDest = r.I32(), yDest = r.I32(), cxDest = r.I32(), cyDest = r.I32();
    const uint32_t rop = r.U32();
    const int32_t xSrc = r.I32(), ySrc = r.I32();
    r.Skip(24); // source transform
    r.U32();    // source background colour
    r.U32();    // colour usage
    const uint32_t offInfo = r.U32(), cbInfo = r.U32(), offBits = r.U32(), cbBits = r.U32();
    // EMR_BITBLT has no source size and copies at the destination's size. Only EMR_STRETCHBLT
    // carries the two extra fields.
    int32_t cxSrc = cxDest, cySrc = cyDest;
    if (type == EMR_STRETCHBLT) {
        cxSrc = r.I32();
        cySrc = r.I32();
    }
    if (!r.Ok() || !OnDevice(FDc, {QPointF(xDest, yDest), QPointF(xDest + double(cxDest), yDest + double(cyDest))}))
        return;
    // Without a bitmap the operation involves just the brush and the destination, so it becomes a
    // PatBlt.
    if (cbInfo == 0) {
        PatBlt(FDc, xDest, yDest, cxDest, cyDest, rop);
        return;
    }
    PlayRecordBitmap(FDc, {xDest, yDest, cxDest, cyDest}, ReadDib(r, offInfo, cbInfo, offBits, cbBits),
                     {xSrc, ySrc, cxSrc, cySrc}, false, rop);
}

// All creation records start with the table index. The slot is assigned only after its fields have
// been read, so a record that fails leaves the previous object there.
void TEmfPlayer::CreateObject(uint32_t type, TMetafileRecordReader& r)
{
    TMetafileObject* slot = Slot(r.U32());
    if (!slot)
        return;
    switch (type) {
    case EMR_CREATEPEN: {
        const uint32_t style = r.U32();
        const int32_t width = r.I32();
        // The width is stored as a point, and its y part is read only to reach the colour.
        r.I32();
        const TColor color = ColorOf(r.U32());
        if (r.Ok())
            *slot = CreatePen(style, width, color);
        break;
    }
    case EMR_EXTCREATEPEN: {
        r.Skip(16); // pattern bitmap
        const uint32_t style = r.U32();
        const int32_t width = r.I32();
        TLogBrush brush;
        brush.lbStyle = r.U32();
        brush.lbColor = ColorOf(r.U32());
        brush.lbHatch = static_cast<int>(r.U32());
        const uint32_t entries = r.U32();
        if (!r.Ok())
            break;
        std::vector<uint32_t> style16;
        // At most 16 dash entries are taken. With more, or when they do not fit in the record, the
        // list stays empty and the pen is created without one.
        if (entries > 0 && entries <= 16 && r.Has(r.Position(), entries * 4))
            for (uint32_t i = 0; i < entries; ++i)
                style16.push_back(r.U32());
        // If no extended pen can be made from these values, a simple pen with the same line style,
        // width and colour takes its place.
        HPEN pen = ExtCreatePen(style, width, brush, static_cast<uint32_t>(style16.size()),
                                style16.empty() ? nullptr : style16.data());
        *slot = pen ? pen : CreatePen(style & PS_STYLE_MASK, width, brush.lbColor);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        TLogBrush brush;
        brush.lbStyle = r.U32();
        brush.lbColor = ColorOf(r.U32());
        brush.lbHatch = static_cast<int>(r.U32());
        // This record has no room for a pattern bitmap, so styles beyond hatched are played as a
        // solid brush in the recorded colour.
        if (brush.lbStyle > BS_HATCHED)
            brush.lbStyle = BS_SOLID;
        if (r.Ok())
            *slot = CreateBrushIndirect(brush);
        break;
    }
    case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: {
        r.U32(); // colour usage
        const uint32_t offInfo = r.U32(), cbInfo = r.U32(), offBits = r.U32(), cbBits = r.U32();
        const TMetafileDib dib = r.Ok() ? ReadDib(r, offInfo, cbInfo, offBits, cbBits) : TMetafileDib{};
        // A bitmap that cannot be read or made into a brush leaves the slot as it was.
        if (HBRUSH brush = dib.Dib ? CreatePatternBrush(dib.Dib) : nullptr)
            *slot = brush;
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        TLogFont font;
        font.lfHeight = r.I32();
        font.lfWidth = r.I32();
        font.lfEscapement = r.I32();
        font.lfOrientation = r.I32();
        font.lfWeight = r.I32();
        font.lfItalic = r.U8();
        font.lfUnderline = r.U8();
        font.lfStrikeOut = r.U8();
        font.lfCharSet = r.U8();
        font.lfOutPrecision = r.U8();
        font.lfClipPrecision = r.U8();
        font.lfQuality = r.U8();
        font.lfPitchAndFamily = r.U8();
        // The face name field holds 32 UTF-16 units, 64 bytes, and must be there in full even for
        // a short name.
        if (!r.Ok() || !r.Has(r.Position(), 64))
            break;
        const auto* face = reinterpret_cast<const char16_t*>(r.At(r.Position()));
        qsizetype length = 0;
        // Stops at the first zero unit or after 32, since a name filling the whole field has no
        // terminator. "Arial" gives a length of 5.
        while (length < 32 && LoadU16(r.At(r.Position() + 2 * static_cast<size_t>(length))) != 0)
            ++length;
        font.lfFaceName = QString::fromUtf16(face, length);
        *slot = CreateFontIndirect(font);
        break;
    }
    default:
        break;
    }
}

// Dispatches one record. The cases share a pattern: read the fields, test r.Ok(), then act. State
// such as FMapping must not be touched before that test, or a short record would leave it half
// changed.
void TEmfPlayer::Record(uint32_t type, TMetafileRecordReader& r)
{
    switch (type) {
    case EMR_POLYBEZIER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        PolyPoints(type, r, false);
        break;
    case EMR_POLYBEZIER16: case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIERTO16:
    case EMR_POLYLINETO16:
        PolyPoints(type, r, true);
        break;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON:
        PolyPolyPoints(type, r, false);
        break;
    case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
        PolyPolyPoints(type, r, true);
        break;
    case EMR_SETWINDOWEXTEX: case EMR_SETVIEWPORTEXTEX: {
        // A braced list is evaluated from left to right, so cx is read before cy.
        const TSize ext{r.I32(), r.I32()};
        const bool scalable = FMapping.MapMode == MM_ISOTROPIC || FMapping.MapMode == MM_ANISOTROPIC;
        // Extents count only in the two scalable modes and are ignored in the others. Zero is
        // refused because PageScales would divide by it.
        if (!r.Ok() || !scalable || ext.cx == 0 || ext.cy == 0)
            break;
        (type == EMR_SETWINDOWEXTEX ? FMapping.WindowExt : FMapping.ViewportExt) = ext;
        ApplyMapping();
        break;
    }
    case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTORGEX: {
        const TPoint org = ReadPoint(r);
        if (!r.Ok())
            break;
        (type == EMR_SETWINDOWORGEX ? FMapping.WindowOrg : FMapping.ViewportOrg) = org;
        ApplyMapping();
        break;
    }
    case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: {
        const int32_t xNum = r.I32(), xDenom = r.I32(), yNum = r.I32(), yDenom = r.I32();
        TSize& ext = type == EMR_SCALEWINDOWEXTEX ? FMapping.WindowExt : FMapping.ViewportExt;
        if (!r.Ok() || xDenom == 0 || yDenom == 0)
            break;
        // Multiplies in 64 bits and then divides, so 300 scaled by 2/3 gives 200. A result of 0,
        // as from 1 scaled by 1/2, or one beyond 32 bits leaves both extents unchanged.
        const int64_t cx = static_cast<int64_t>(ext.cx) * xNum / xDenom;
        const int64_t cy = static_cast<int64_t>(ext.cy) * yNum / yDenom;
        if (cx != 0 && cy != 0 && std::abs(cx) <= INT32_MAX && std::abs(cy) <= INT32_MAX) {
            ext = TSize{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
            ApplyMapping();
        }
        break;
    }
    case EMR_SETMAPMODE: {
        const int mode = r.I32();
        // Changing the mode keeps the extents and origins, so they apply again when a scalable
        // mode returns.
        if (r.Ok() && mode >= MM_TEXT && mode <= MM_ANISOTROPIC) {
            FMapping.MapMode = mode;
            ApplyMapping();
        }
        break;
    }
    case EMR_SETWORLDTRANSFORM: case EMR_MODIFYWORLDTRANSFORM: {
        TXForm x;
        x.M11 = r.F32();
        x.M12 = r.F32();
        x.M21 = r.F32();
        x.M22 = r.F32();
        x.Dx = r.F32();
        x.Dy = r.F32();
        // EMR_SETWORLDTRANSFORM has no mode field and is handled as mode 4, which replaces the
        // transform.
        const uint32_t mode = type == EMR_SETWORLDTRANSFORM ? 4 : r.U32();
        // One NaN or infinity would spread into the combined map and spoil every later coordinate.
        const bool finite = std::isfinite(x.M11) && std::isfinite(x.M12) && std::isfinite(x.M21) &&
                            std::isfinite(x.M22) && std::isfinite(x.Dx) && std::isfinite(x.Dy);
        if (!r.Ok() || !finite)
            break;
        // Mode 1 resets to the identity. Mode 2 applies the new transform before the current one,
        // mode 3 after it. An unknown mode changes nothing.
        if (mode == 1)
            FMapping.World = TXForm{};
        else if (mode == 2)
            FMapping.World = x.Then(FMapping.World);
        else if (mode == 3)
            FMapping.World = FMapping.World.Then(x);
        else if (mode == 4)
            FMapping.World = x;
        ApplyMapping();
        break;
    }
    case EMR_SETPIXELV: {
        const TPoint p = ReadPoint(r);
        const TColor color = ColorOf(r.U32());
        if (r.Ok() && OnDevice(FDc, {QPointF(p.X, p.Y)}))
            SetPixel(FDc, p.X, p.Y, color);
        break;
    }
    case EMR_SETBKMODE: { const uint32_t v = r.U32(); if (r.Ok()) SetBkMode(FDc, static_cast<int>(v)); break; }
    case EMR_SETPOLYFILLMODE: { const uint32_t v = r.U32(); if (r.Ok()) SetPolyFillMode(FDc, static_cast<int>(v)); break; }
    // The valid raster operations are numbered 1 to 16, and other values keep the current one.
    case EMR_SETROP2: { const uint32_t v = r.U32(); if (r.Ok() && v >= 1 && v <= 16) SetROP2(FDc, static_cast<int>(v)); break; }
    case EMR_SETSTRETCHBLTMODE: { const uint32_t v = r.U32(); if (r.Ok()) SetStretchBltMode(FDc, static_cast<int>(v)); break; }
    case EMR_SETTEXTALIGN: { const uint32_t v = r.U32(); if (r.Ok()) SetTextAlign(FDc, v); break; }
    case EMR_SETTEXTCOLOR: { const uint32_t v = r.U32(); if (r.Ok()) SetTextColor(FDc, ColorOf(v)); break; }
    case EMR_SETBKCOLOR: { const uint32_t v = r.U32(); if (r.Ok()) SetBkColor(FDc, ColorOf(v)); break; }
    case EMR_SETARCDIRECTION: { const uint32_t v = r.U32(); if (r.Ok()) SetArcDirection(FDc, static_cast<int>(v)); break; }
    // The offset is a distance, so it is only scaled and no origin is added. The clamp to a
    // thousand million keeps the rounded value within int.
    case EMR_OFFSETCLIPRGN: {
        const TPoint p = ReadPoint(r);
        if (r.Ok())
            OffsetClipRgn(FDc, static_cast<int>(std::lround(std::clamp(p.X * FDc->ScaleX(), -1e9, 1e9))),
                          static_cast<int>(std::lround(std::clamp(p.Y * FDc->ScaleY(), -1e9, 1e9))));
        break;
    }
    case EMR_MOVETOEX: case EMR_LINETO: {
        const TPoint p = ReadPoint(r);
        if (!r.Ok() || !OnDevice(FDc, {QPointF(p.X, p.Y)}))
            break;
        if (type == EMR_MOVETOEX)
            MoveToEx(FDc, p.X, p.Y, nullptr);
        else
            LineTo(FDc, p.X, p.Y);
        break;
    }
    case EMR_EXCLUDECLIPRECT: case EMR_INTERSECTCLIPRECT: {
        const TRect rect = ReadRect(r);
        if (!r.Ok() || !OnDevice(FDc, {QPointF(rect.Left, rect.Top), QPointF(rect.Right, rect.Bottom)}))
            break;
        if (type == EMR_EXCLUDECLIPRECT)
            ExcludeClipRect(FDc, rect.Left, rect.Top, rect.Right, rect.Bottom);
        else
            IntersectClipRect(FDc, rect.Left, rect.Top, rect.Right, rect.Bottom);
        FPlayback.KeepInsideInitialClip();
        break;
    }
    // Saves the context and the player's mapping together. The object table is not part of the
    // saved state, so objects created later survive a restore.
    case EMR_SAVEDC:
        FSaved.push_back({SaveDC(FDc), FMapping});
        break;
    case EMR_RESTOREDC: {
        const int32_t relative = r.I32();
        // Only negative values are followed, counting back from the newest state. Negating in 64
        // bits avoids an overflow for the smallest int32_t.
        if (!r.Ok() || relative >= 0 || -static_cast<int64_t>(relative) > static_cast<int64_t>(FSaved.size()))
            break;
        // With three saved states, -1 gives index 2 and -2 gives index 1. The restored state and
        // those above it are then dropped, so it cannot be restored twice.
        const size_t target = FSaved.size() - static_cast<size_t>(-static_cast<int64_t>(relative));
        RestoreDC(FDc, FSaved[target].Level);
        FMapping = FSaved[target].Mapping;
        FSaved.resize(target);
        // Comes after RestoreDC and the mapping's return, so the context ends up with the map that
        // belongs to the restored state.
        ApplyMapping();
        break;
    }
    case EMR_SELECTOBJECT: { const uint32_t index = r.U32(); if (r.Ok()) FPlayback.Select(ObjectAt(index)); break; }
    case EMR_DELETEOBJECT: {
        const uint32_t index = r.U32();
        // Stock objects cannot be deleted. Clearing a slot keeps the table's size, and a later
        // creation record can use the same index again.
        if (r.Ok() && !(index & StockObjectBit) && index < FObjects.size())
            FObjects[index] = {};
        break;
    }
    case EMR_CREATEPEN: case EMR_EXTCREATEPEN: case EMR_CREATEBRUSHINDIRECT: case EMR_CREATEMONOBRUSH:
    case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_EXTCREATEFONTINDIRECTW:
        CreateObject(type, r);
        break;
    case EMR_ELLIPSE: case EMR_RECTANGLE: {
        const TRect b = ReadRect(r);
        if (r.Ok() && OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom)}))
            (type == EMR_ELLIPSE ? Ellipse : Rectangle)(FDc, b.Left, b.Top, b.Right, b.Bottom);
        break;
    }
    case EMR_ROUNDRECT: {
        const TRect b = ReadRect(r);
        const int32_t cx = r.I32(), cy = r.I32();
        // The corner ellipse is tested as a point offset from the upper left corner, so an
        // oversized one also skips the record.
        if (r.Ok() && OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom),
                                     QPointF(b.Left + double(cx), b.Top + double(cy))}))
            RoundRect(FDc, b.Left, b.Top, b.Right, b.Bottom, cx, cy);
        break;
    }
    case EMR_ARC: case EMR_CHORD: case EMR_PIE: {
        const TRect b = ReadRect(r);
        const TPoint s = ReadPoint(r), e = ReadPoint(r);
        if (!r.Ok() || !OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom), QPointF(s.X, s.Y),
                                       QPointF(e.X, e.Y)}))
            break;
        // The three functions take the same arguments: the box, then the points that give the
        // start and end directions.
        auto shape = type == EMR_ARC ? Arc : type == EMR_CHORD ? Chord : Pie;
        shape(FDc, b.Left, b.Top, b.Right, b.Bottom, s.X, s.Y, e.X, e.Y);
        break;
    }
    // The path lives in the device context. Drawing records between begin and end go through their
    // usual cases and need no special handling here.
    case EMR_BEGINPATH: BeginPath(FDc); break;
    case EMR_ENDPATH: EndPath(FDc); break;
    case EMR_CLOSEFIGURE: CloseFigure(FDc); break;
    case EMR_FILLPATH: FillPath(FDc); break;
    case EMR_STROKEANDFILLPATH: StrokeAndFillPath(FDc); break;
    case EMR_STROKEPATH: StrokePath(FDc); break;
    case EMR_FLATTENPATH: FlattenPath(FDc); break;
    case EMR_WIDENPATH: WidenPath(FDc); break;
    case EMR_ABORTPATH: AbortPath(FDc); break;
    case EMR_SELECTCLIPPATH: {
        const int mode = r.I32();
        if (r.Ok() && mode >= RGN_AND && mode <= RGN_COPY) {
            PlaySelectClipPath(FDc, mode);
            // Modes such as RGN_OR and RGN_COPY can enlarge the clip, so it is brought back inside
            // the one the playback started with.
            FPlayback.KeepInsideInitialClip();
        }
        break;
    }
    case EMR_EXTSELECTCLIPRGN: {
        const uint32_t cbData = r.U32();
        const int mode = r.I32();
        if (!r.Ok() || mode < RGN_AND || mode > RGN_COPY)
            break;
        HRGN region = cbData >= 32 ? ReadRegion(r) : nullptr;
        // A null region is passed on only when the record has none. One that is announced but
        // unreadable must stop here, or it would look the same to CombineClip.
        if (cbData >= 32 && !region)
            break;
        FPlayback.CombineClip(region, mode);
        break;
    }
    case EMR_FILLRGN: case EMR_PAINTRGN: case EMR_INVERTRGN: {
        ReadRect(r); // bounds
        r.U32();     // region data size
        // Only EMR_FILLRGN has a brush index in front of the region data. Reading it for the other
        // two would shift the region by 4 bytes.
        const uint32_t brushIndex = type == EMR_FILLRGN ? r.U32() : 0;
        const HRGN region = r.Ok() ? ReadRegion(r) : nullptr;
        if (!region)
            break;
        if (type == EMR_PAINTRGN)
            PaintRgn(FDc, region);
        else if (type == EMR_INVERTRGN)
            InvertRgn(FDc, region);
        else if (const TMetafileObject object = ObjectAt(brushIndex); std::holds_alternative<HBRUSH>(object))
            FillRgn(FDc, region, std::get<HBRUSH>(object));
        break;
    }
    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_STRETCHDIBITS:
        Blit(type, r);
        break;
    case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA:
        Text(r, type == EMR_EXTTEXTOUTW);
        break;
    default:
        break; // records we do not draw
    }
}

} // namespace

// Creates a new player for each call, so objects, mapping and saved states never carry over from
// one drawing to the next. Layout must describe these same bytes, since its FirstRecord is where
// reading begins.
void PlayEnhancedMetafile(HDC dc, const QByteArray& data, const TMetafileLayout& layout, const QRectF& deviceRect)
{
    TEmfPlayer player(dc, layout.Emf, deviceRect);
    player.Play(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()),
                layout.FirstRecord);
}

} // namespace vcl

/*
 * Plays the records of a Windows metafile so that the placeable header's bounding box lands on a
 * given device rectangle. Play walks the records in file order and gives each a bounded reader;
 * Record then acts on it directly or passes text, bitmap and object records to their own methods.
 * The window and the two axis maps are shared state, so a change of window must be followed by
 * ApplyMapping before anything else is drawn or checked. Created objects sit in numbered slots
 * that later records name by index, which is why a failed creation still takes a slot.
 */
#include "platform/metafile/MetafileWmfPlayer.h"

#include "platform/core/Cp932.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Charset.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Text.h"
#include "platform/metafile/MetafilePlayback.h"
#include "platform/metafile/MetafileRecordReader.h"

#include <QString>

#include <cmath>
#include <cstdlib>

namespace vcl {

namespace {

// The high byte of a function number is also used as a count: Blit works out from it how long a
// record without a bitmap is.
enum : uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_CREATEPALETTE = 0x00F7, META_SETBKMODE = 0x0102,
    META_SETROP2 = 0x0104, META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107,
    META_RESTOREDC = 0x0127, META_INVERTREGION = 0x012A, META_PAINTREGION = 0x012B, META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E, META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9, META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
    META_OFFSETWINDOWORG = 0x020F, META_LINETO = 0x0213, META_MOVETO = 0x0214, META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228, META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324, META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410, META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418, META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F, META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538, META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D, META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830, META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32,
    META_DIBSTRETCHBLT = 0x0B41, META_STRETCHDIB = 0x0F43,
};

constexpr uint16_t BS_DIBPATTERNPT = 6;

TColor ColorOf(uint32_t colorRef)
{
    // Only the three colour bytes are kept: 0x02FF8040 becomes 0x00FF8040.
    return static_cast<TColor>(colorRef & 0x00FFFFFF);
}

// The window: logical origin and extent.
struct TWindow {
    TPoint Org;
    TSize Ext{1, 1};
};

// Pairs a DC save level with the window, which is kept in the player and not in the DC, so
// RestoreDC alone would not bring it back.
struct TSavedState {
    int Level;
    TWindow Window;
};

class TWmfPlayer {
public:
    // The object table gets its size from the header and never grows. The bounding box serves as
    // the first window until a record sets another.
    TWmfPlayer(HDC dc, const TPlaceableHeader& header, const QRectF& deviceRect)
        : FPlayback(dc), FDc(dc), FRect(deviceRect), FObjects(header.Objects), FUsed(header.Objects, false)
    {
        const TRect& box = header.BoundingBox;
        FWindow.Org = TPoint{box.Left, box.Top};
        FWindow.Ext = TSize{box.Right - box.Left, box.Bottom - box.Top};
        ApplyMapping();
    }

    void Play(const uint8_t* data, size_t size, size_t first)
    {
        // A window without width or height has no usable scale, so no record is played.
        if (FWindow.Ext.cx == 0 || FWindow.Ext.cy == 0)
            return;
        // The subtraction cannot wrap as long as first is not beyond size, because each step
        // advances by no more than the bytes left.
        for (size_t at = first; size - at >= 6;) {
            // The stored size counts 16-bit words, header included: 7 words are 14 bytes, 6 of
            // header and 8 of parameters. Doubling in 64 bits keeps a huge count from wrapping to
            // a small one.
            const uint64_t recordSize = static_cast<uint64_t>(LoadU32(data + at)) * 2;
            const uint16_t function = LoadU16(data + at + 4);
            // A size below the 6 header bytes would stall the loop or split a record, and one
            // beyond the data would read past the end; both stop the playback.
            if (recordSize < 6 || recordSize > size - at || function == META_EOF)
                return;
            TMetafileRecordReader r(data + at, static_cast<size_t>(recordSize));
            // Parameters start after the size and function fields. The reader still covers the
            // whole record, so its offsets and Size() include those 6 bytes, which Blit relies on.
            r.Seek(6);
            Record(function, r);
            at += static_cast<size_t>(recordSize);
        }
    }

private:
    void ApplyMapping()
    {
        // With a window origin of 100 and extent of 200 on a rectangle at 50 that is 400 wide, the
        // scale is 2 and the offset 50 - 200 = -150, so 100 maps to 50 and 300 to 450. A negative
        // extent gives a negative scale and mirrors the axis.
        FMapX = TAxisMap{FRect.width() / FWindow.Ext.cx, 0};
        FMapX.Offset = FRect.left() - FWindow.Org.X * FMapX.Scale;
        FMapY = TAxisMap{FRect.height() / FWindow.Ext.cy, 0};
        FMapY.Offset = FRect.top() - FWindow.Org.Y * FMapY.Scale;
        FPlayback.SetMapping(FMapX, FMapY);
    }

    // A rectangle stored bottom, right, top, left.
    static TRect ReadReversedRect(TMetafileRecordReader& r)
    {
        // Each read advances the reader, so these statements follow the stored order and must not
        // be rearranged.
        TRect rect;
        rect.Bottom = r.I16();
        rect.Right = r.I16();
        rect.Top = r.I16();
        rect.Left = r.I16();
        return rect;
    }
    // A point stored y, x.
    static TPoint ReadReversedPoint(TMetafileRecordReader& r)
    {
        TPoint p;
        p.Y = r.I16();
        p.X = r.I16();
        return p;
    }
    // Reads points stored x first, unlike the reversed ones. A list that does not fit gives an
    // empty result and leaves Ok unchanged, so callers have to look at the size of what they get.
    static std::vector<TPoint> ReadPoints(TMetafileRecordReader& r, uint32_t count)
    {
        std::vector<TPoint> points;
        // Checked before the resize, so a false count allocates nothing.
        if (!r.Has(r.Position(), static_cast<size_t>(count) * 4))
            return points;
        points.resize(count);
        for (TPoint& p : points) {
            p.X = r.I16();
            p.Y = r.I16();
        }
        return points;
    }

    // Takes the lowest free slot of the object table for a new object (an empty entry
    // for the kinds we do not draw with, so later indexes stay right).
    void AddObject(TMetafileObject object)
    {
        // If slots 0 to 2 are taken and 1 is deleted, the next object goes into 1. With no slot
        // free the object is dropped.
        for (size_t i = 0; i < FUsed.size(); ++i)
            if (!FUsed[i]) {
                // Use is tracked apart from the object, since an empty entry can still occupy its
                // slot.
                FUsed[i] = true;
                FObjects[i] = std::move(object);
                return;
            }
    }
    // An index outside the table gives an empty entry, which callers treat like a slot that holds
    // nothing.
    TMetafileObject ObjectAt(uint16_t index) const { return index < FObjects.size() ? FObjects[index] : TMetafileObject{}; }
    HRGN RegionAt(uint16_t index) const
    {
        const TMetafileObject object = ObjectAt(index);
        return std::holds_alternative<HRGN>(object) ? std::get<HRGN>(object) : nullptr;
    }

    // The string of Count bytes at the reader's position in the selected font's
    // character set, and the advances of its characters from per-byte advances.
    QString DecodeText(const uint8_t* bytes, size_t count, const int16_t* byteDx, std::vector<int>& dx) const
    {
        const HFONT font = GetCurrentFont(FDc);
        const uint8_t charset = font ? font->LogFont.lfCharSet : DEFAULT_CHARSET;
        // Text without a selected font, or with the default character set, is decoded as Japanese
        // as well.
        const bool japanese = charset == SHIFTJIS_CHARSET || charset == DEFAULT_CHARSET;
        if (!japanese) {
            // Latin-1 makes one character of each byte, so the advances carry over unchanged.
            if (byteDx)
                dx.assign(byteDx, byteDx + count);
            return QString::fromLatin1(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count));
        }
        QString text;
        for (size_t i = 0; i < count;) {
            const uint8_t b = bytes[i];
            // Bytes in these two ranges lead a two-byte character. A lead byte that ends the
            // string has no partner and is decoded alone, which keeps the read inside the string.
            const size_t length = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < count ? 2 : 1;
            const QString character = FromCp932(QByteArrayView(bytes + i, static_cast<qsizetype>(length)));
            if (byteDx) {
                int advance = 0;
                for (size_t k = 0; k < length; ++k)
                    advance += byteDx[i + k];
                // The advances must match the decoded string unit by unit. Bytes 0x82 0xA0 with
                // advances 6 and 6 become one character with advance 12; if a character decodes to
                // several units, the first gets the whole advance and the others 0.
                for (qsizetype k = 0; k < character.size(); ++k)
                    dx.push_back(k == 0 ? advance : 0);
            }
            text += character;
            i += length;
        }
        return text;
    }

    void Text(uint16_t function, TMetafileRecordReader& r);
    void Blit(uint16_t function, TMetafileRecordReader& r);
    void CreateObject(uint16_t function, TMetafileRecordReader& r);
    HRGN ReadRegion(TMetafileRecordReader& r) const;
    void Record(uint16_t function, TMetafileRecordReader& r);

    // Being the first member, it saves the DC before the other members are set up and, destroyed
    // last, restores it after the object table is gone.
    TMetafilePlayback FPlayback;
    HDC FDc;
    QRectF FRect;
    std::vector<TMetafileObject> FObjects;
    std::vector<bool> FUsed;
    TWindow FWindow;
    std::vector<TSavedState> FSaved;
    TAxisMap FMapX, FMapY;
};

void TWmfPlayer::Text(uint16_t function, TMetafileRecordReader& r)
{
    TPoint at;
    uint16_t count = 0, options = 0;
    TRect rect;
    // The two records differ in order: META_TEXTOUT stores count, string and then position, while
    // META_EXTTEXTOUT puts position, count, options and a possible rectangle before the string.
    if (function == META_TEXTOUT) {
        count = r.U16();
    } else {
        at = ReadReversedPoint(r);
        count = r.U16();
        options = r.U16();
        // The rectangle is stored only when one of these flags is set; reading it otherwise would
        // take bytes from the string.
        if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
            rect.Left = r.I16();
            rect.Top = r.I16();
            rect.Right = r.I16();
            rect.Bottom = r.I16();
        }
    }
    const size_t stringAt = r.Position();
    if (!r.Ok() || !r.Has(stringAt, count) || !PlaybackFontFits(FDc))
        return;
    // The string is padded to a whole word, so 5 bytes occupy 6, and the next field is found only
    // after the padding.
    r.Seek(stringAt + count + (count & 1));
    if (function == META_TEXTOUT)
        at = ReadReversedPoint(r);
    std::vector<int16_t> byteDx;
    // The advances are optional. When the record ends too early for a full set, the list stays
    // empty and the text is drawn with the font's own spacing.
    if (function == META_EXTTEXTOUT && r.Has(r.Position(), static_cast<size_t>(count) * 2))
        for (uint16_t i = 0; i < count; ++i)
            byteDx.push_back(r.I16());
    if (!r.Ok())
        return;
    std::vector<int> dx;
    const QString text = DecodeText(r.At(stringAt), count, byteDx.empty() ? nullptr : byteDx.data(), dx);
    // Adding absolute advances bounds how far the text can run: 30, -10 and 20 count as 60. The
    // range check takes in a point that far along both axes.
    double reach = 0;
    for (int advance : dx)
        reach += std::abs(static_cast<double>(advance));
    // Other option bits are dropped, and the rectangle is passed on only when one of these two
    // remains.
    const uint32_t drawn = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (!OnDevice(FDc, {QPointF(at.X, at.Y), QPointF(at.X + reach, at.Y + reach), QPointF(rect.Left, rect.Top),
                        QPointF(rect.Right, rect.Bottom)}))
        return;
    ExtTextOut(FDc, at.X, at.Y, drawn, drawn ? &rect : nullptr, text, dx.empty() ? nullptr : dx.data());
}

void TWmfPlayer::Blit(uint16_t function, TMetafileRecordReader& r)
{
    const uint32_t rop = r.U32();
    // Without a bitmap the record is one word longer than its function's size byte says.
    const bool withoutBitmap = r.Size() == (static_cast<size_t>(function >> 8) + 3) * 2;
    int32_t srcW = 0, srcH = 0, xSrc = 0, ySrc = 0, destW = 0, destH = 0;
    bool fromBottom = false;
    if (function == META_STRETCHDIB) {
        r.U16(); // colour usage
        fromBottom = true;
    }
    // For META_DIBBITBLT, 0x0940, the length without a bitmap is (9 + 3) * 2 = 24 bytes: 6 of
    // header, 4 of raster operation and seven words, one of them unused. That unused word must be
    // skipped or the fields after it shift.
    if (function == META_DIBBITBLT) {
        ySrc = r.I16();
        xSrc = r.I16();
        if (withoutBitmap)
            r.U16();
        // This record does not stretch, so one stored size serves both source and destination.
        destH = srcH = r.I16();
        destW = srcW = r.I16();
    } else {
        srcH = r.I16();
        srcW = r.I16();
        ySrc = r.I16();
        xSrc = r.I16();
        if (withoutBitmap)
            r.U16();
        destH = r.I16();
        destW = r.I16();
    }
    const TPoint dest = ReadReversedPoint(r);
    // The destination is checked by both corners, in doubles, so adding a size to a position
    // cannot overflow.
    if (!r.Ok() || !OnDevice(FDc, {QPointF(dest.X, dest.Y), QPointF(dest.X + destW, dest.Y + destH)}))
        return;
    if (withoutBitmap && function != META_STRETCHDIB) {
        PatBlt(FDc, dest.X, dest.Y, destW, destH, rop);
        return;
    }
    // The bitmap runs from here to the end of the record in one piece, so the separate pixel part
    // is passed as empty. Ok has been tested, so the position lies within the record and the
    // length cannot wrap.
    const size_t dibAt = r.Position();
    PlayRecordBitmap(FDc, {dest.X, dest.Y, destW, destH}, DibOfRecordParts(r.At(dibAt), r.Size() - dibAt, nullptr, 0),
                     {xSrc, ySrc, srcW, srcH}, fromBottom, rop);
}

// Builds a region from bands: each scan gives a top, a bottom and pairs of left and right edges,
// and each pair becomes one rectangle. A truncated record gives null, never a partial region.
HRGN TWmfPlayer::ReadRegion(TMetafileRecordReader& r) const
{
    r.Skip(10); // chain, type, count, size
    const uint16_t scans = r.U16();
    r.U16();      // largest scan
    r.Skip(8);    // bounds
    QRegion region;
    for (uint16_t s = 0; s < scans && r.Ok(); ++s) {
        const uint16_t count = r.U16();
        const int top = r.I16(), bottom = r.I16();
        // The extra two bytes are the repeated count that closes the scan.
        if (!r.Has(r.Position(), static_cast<size_t>(count) * 2 + 2))
            return nullptr;
        // The count is of edges and not of pairs, so 4 gives two rectangles.
        for (uint16_t k = 0; k + 1 < count; k += 2) {
            const int left = r.I16(), right = r.I16();
            if (right > left && bottom > top)
                region += QRect(left, top, right - left, bottom - top);
        }
        // A left-over odd edge is skipped so that the next scan starts at the right word.
        if (count & 1)
            r.U16();
        r.U16(); // the count again
    }
    if (!r.Ok())
        return nullptr;
    // The region is mapped with the window in force at creation, so later window changes do not
    // move it.
    return std::make_shared<TRegionObject>(MapRegion(region, FMapX, FMapY));
}

// Every case ends in a single AddObject, with an empty entry when the data is short or unusable.
// Without that, later objects would land in lower slots than the file's indexes expect.
void TWmfPlayer::CreateObject(uint16_t function, TMetafileRecordReader& r)
{
    switch (function) {
    case META_CREATEPENINDIRECT: {
        const uint16_t style = r.U16();
        const int16_t width = r.I16();
        // The width is stored as a point, and its second coordinate is read only to reach the
        // colour.
        r.I16();
        const TColor color = ColorOf(r.U32());
        AddObject(r.Ok() ? TMetafileObject{CreatePen(style, width, color)} : TMetafileObject{});
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        TLogBrush brush;
        brush.lbStyle = r.U16();
        brush.lbColor = ColorOf(r.U32());
        brush.lbHatch = r.U16();
        // This record has no pattern data, so a style beyond the hatched one falls back to a solid
        // brush in the stored colour.
        if (brush.lbStyle > BS_HATCHED)
            brush.lbStyle = BS_SOLID;
        HBRUSH made = r.Ok() ? CreateBrushIndirect(brush) : nullptr;
        AddObject(made ? TMetafileObject{made} : TMetafileObject{});
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        const uint16_t style = r.U16();
        r.U16(); // colour usage
        HBRUSH made;
        if (r.Ok() && style == BS_DIBPATTERNPT) {
            const TMetafileDib dib = DibOfRecordParts(r.At(r.Position()), r.Size() - r.Position(), nullptr, 0);
            if (dib.Dib)
                made = CreatePatternBrush(dib.Dib);
        }
        AddObject(made ? TMetafileObject{made} : TMetafileObject{});
        break;
    }
    case META_CREATEFONTINDIRECT: {
        // The assignments follow the stored field order, since each read advances the reader.
        TLogFont font;
        font.lfHeight = r.I16();
        font.lfWidth = r.I16();
        font.lfEscapement = r.I16();
        font.lfOrientation = r.I16();
        font.lfWeight = r.I16();
        font.lfItalic = r.U8();
        font.lfUnderline = r.U8();
        font.lfStrikeOut = r.U8();
        font.lfCharSet = r.U8();
        font.lfOutPrecision = r.U8();
        font.lfClipPrecision = r.U8();
        font.lfQuality = r.U8();
        font.lfPitchAndFamily = r.U8();
        if (!r.Ok()) {
            AddObject({});
            break;
        }
        size_t length = 0;
        const size_t faceAt = r.Position();
        // The name ends at a zero byte, after 32 bytes or at the end of the record, whichever
        // comes first. Has is tested before At, so a name without a terminator does not run past
        // the record.
        while (length < 32 && r.Has(faceAt + length, 1) && *r.At(faceAt + length) != 0)
            ++length;
        font.lfFaceName = FromCp932(QByteArrayView(r.At(faceAt), static_cast<qsizetype>(length)));
        AddObject(CreateFontIndirect(font));
        break;
    }
    case META_CREATEREGION: {
        HRGN region = ReadRegion(r);
        AddObject(region ? TMetafileObject{region} : TMetafileObject{});
        break;
    }
    default: // palettes and old-style pattern brushes take a slot and draw nothing
        AddObject({});
        break;
    }
}

// Parameters are read first and Ok is tested before acting, so a truncated record is skipped as a
// whole; the exception is a failed creation, which still takes a slot.
void TWmfPlayer::Record(uint16_t function, TMetafileRecordReader& r)
{
    switch (function) {
    case META_SETBKMODE: { const uint16_t v = r.U16(); if (r.Ok()) SetBkMode(FDc, v); break; }
    // Only 1 to 16 are binary raster operations, so other values leave the present one in force.
    case META_SETROP2: { const uint16_t v = r.U16(); if (r.Ok() && v >= 1 && v <= 16) SetROP2(FDc, v); break; }
    case META_SETPOLYFILLMODE: { const uint16_t v = r.U16(); if (r.Ok()) SetPolyFillMode(FDc, v); break; }
    case META_SETSTRETCHBLTMODE: { const uint16_t v = r.U16(); if (r.Ok()) SetStretchBltMode(FDc, v); break; }
    case META_SETTEXTALIGN: { const uint16_t v = r.U16(); if (r.Ok()) SetTextAlign(FDc, v); break; }
    case META_SETBKCOLOR: { const uint32_t v = r.U32(); if (r.Ok()) SetBkColor(FDc, ColorOf(v)); break; }
    case META_SETTEXTCOLOR: { const uint32_t v = r.U32(); if (r.Ok()) SetTextColor(FDc, ColorOf(v)); break; }
    case META_SETWINDOWORG: case META_OFFSETWINDOWORG: {
        const TPoint p = ReadReversedPoint(r);
        if (!r.Ok())
            break;
        // The offset form adds to the present origin: (10, 20) moved by (5, -5) becomes (15, 15).
        if (function == META_SETWINDOWORG)
            FWindow.Org = p;
        else
            FWindow.Org = TPoint{WrapAdd(FWindow.Org.X, p.X), WrapAdd(FWindow.Org.Y, p.Y)};
        ApplyMapping();
        break;
    }
    case META_SETWINDOWEXT: {
        const TPoint p = ReadReversedPoint(r);
        // A zero extent is ignored, as ApplyMapping divides by it.
        if (r.Ok() && p.X != 0 && p.Y != 0) {
            FWindow.Ext = TSize{p.X, p.Y};
            ApplyMapping();
        }
        break;
    }
    case META_SCALEWINDOWEXT: {
        // The declarators are evaluated from left to right, so the reads keep the stored order, Y
        // before X and denominator before numerator.
        const int yDenom = r.I16(), yNum = r.I16(), xDenom = r.I16(), xNum = r.I16();
        if (!r.Ok() || xDenom == 0 || yDenom == 0)
            break;
        // Multiplying before dividing keeps the fraction: 1000 scaled by 3 / 2 gives 1500. The
        // product needs 64 bits, and a result of 0 or beyond 32 bits leaves the window as it was.
        const int64_t cx = static_cast<int64_t>(FWindow.Ext.cx) * xNum / xDenom;
        const int64_t cy = static_cast<int64_t>(FWindow.Ext.cy) * yNum / yDenom;
        if (cx != 0 && cy != 0 && std::abs(cx) <= INT32_MAX && std::abs(cy) <= INT32_MAX) {
            FWindow.Ext = TSize{static_cast<int32_t>(cx), static_cast<int32_t>(cy)};
            ApplyMapping();
        }
        break;
    }
    case META_MOVETO: case META_LINETO: {
        const TPoint p = ReadReversedPoint(r);
        // A skipped move or line also leaves the current position where it was.
        if (!r.Ok() || !OnDevice(FDc, {QPointF(p.X, p.Y)}))
            break;
        if (function == META_MOVETO)
            MoveToEx(FDc, p.X, p.Y, nullptr);
        else
            LineTo(FDc, p.X, p.Y);
        break;
    }
    case META_RECTANGLE: case META_ELLIPSE: {
        const TRect b = ReadReversedRect(r);
        if (r.Ok() && OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom)}))
            (function == META_ELLIPSE ? Ellipse : Rectangle)(FDc, b.Left, b.Top, b.Right, b.Bottom);
        break;
    }
    case META_ROUNDRECT: {
        const int height = r.I16(), width = r.I16();
        const TRect b = ReadReversedRect(r);
        if (r.Ok() && OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom),
                                     QPointF(b.Left + width, b.Top + height)}))
            RoundRect(FDc, b.Left, b.Top, b.Right, b.Bottom, width, height);
        break;
    }
    case META_ARC: case META_PIE: case META_CHORD: {
        // The end point is stored before the start point, but the drawing call takes the start
        // first.
        const TPoint e = ReadReversedPoint(r), s = ReadReversedPoint(r);
        const TRect b = ReadReversedRect(r);
        if (!r.Ok() || !OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom), QPointF(s.X, s.Y),
                                       QPointF(e.X, e.Y)}))
            break;
        auto shape = function == META_ARC ? Arc : function == META_PIE ? Pie : Chord;
        shape(FDc, b.Left, b.Top, b.Right, b.Bottom, s.X, s.Y, e.X, e.Y);
        break;
    }
    case META_POLYGON: case META_POLYLINE: {
        const uint16_t count = r.U16();
        const std::vector<TPoint> points = ReadPoints(r, count);
        if (points.empty() || !OnDevice(FDc, points))
            break;
        (function == META_POLYGON ? Polygon : Polyline)(FDc, points.data(), static_cast<int>(points.size()));
        break;
    }
    case META_POLYPOLYGON: {
        const uint16_t polygons = r.U16();
        // The whole table of counts must be present before a vector of that size is made.
        if (!r.Has(r.Position(), static_cast<size_t>(polygons) * 2))
            break;
        std::vector<uint16_t> counts(polygons);
        for (uint16_t& c : counts)
            c = r.U16();
        std::vector<std::vector<TPoint>> figures;
        for (uint16_t c : counts) {
            figures.push_back(ReadPoints(r, c));
            // One short or out-of-range figure drops the whole record, since the figures are
            // filled together and a missing one could turn a hole into solid area. Comparing sizes
            // tells a truncated figure from one whose count is 0.
            if (figures.back().size() != c || !OnDevice(FDc, figures.back()))
                return;
        }
        PlayPolyPolygon(FDc, figures);
        break;
    }
    case META_SETPIXEL: {
        // The colour is stored before the point here.
        const TColor color = ColorOf(r.U32());
        const TPoint p = ReadReversedPoint(r);
        if (r.Ok() && OnDevice(FDc, {QPointF(p.X, p.Y)}))
            SetPixel(FDc, p.X, p.Y, color);
        break;
    }
    case META_INTERSECTCLIPRECT: case META_EXCLUDECLIPRECT: {
        const TRect b = ReadReversedRect(r);
        if (!r.Ok() || !OnDevice(FDc, {QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom)}))
            break;
        if (function == META_INTERSECTCLIPRECT)
            IntersectClipRect(FDc, b.Left, b.Top, b.Right, b.Bottom);
        else
            ExcludeClipRect(FDc, b.Left, b.Top, b.Right, b.Bottom);
        // Both routines work on the DC's own clip, so the result is cut to the starting clip
        // again.
        FPlayback.KeepInsideInitialClip();
        break;
    }
    case META_OFFSETCLIPRGN: {
        // The point is a distance and not a position, so only the scale applies: 10 units at scale
        // 2 shift the clip by 20 device units.
        const TPoint p = ReadReversedPoint(r);
        if (r.Ok())
            OffsetClipRgn(FDc, static_cast<int>(std::lround(p.X * FMapX.Scale)),
                          static_cast<int>(std::lround(p.Y * FMapY.Scale)));
        break;
    }
    case META_SELECTCLIPREGION: {
        const uint16_t index = r.U16();
        // An index without a region gives null, which brings back the clip the playback began
        // with.
        if (r.Ok())
            FPlayback.CombineClip(RegionAt(index), RGN_COPY);
        break;
    }
    case META_FILLREGION: case META_PAINTREGION: case META_INVERTREGION: {
        const HRGN region = RegionAt(r.U16());
        // Only the fill record names a brush; it follows the region's index, so the two reads must
        // stay in this order.
        const uint16_t brushIndex = function == META_FILLREGION ? r.U16() : 0;
        if (!r.Ok() || !region)
            break;
        if (function == META_PAINTREGION)
            PaintRgn(FDc, region);
        else if (function == META_INVERTREGION)
            InvertRgn(FDc, region);
        else if (const TMetafileObject brush = ObjectAt(brushIndex); std::holds_alternative<HBRUSH>(brush))
            FillRgn(FDc, region, std::get<HBRUSH>(brush));
        break;
    }
    case META_SAVEDC:
        // The window is stored as it is now, next to the level that SaveDC returns.
        FSaved.push_back({SaveDC(FDc), FWindow});
        break;
    case META_RESTOREDC: {
        const int relative = r.I16();
        // The count must be negative and reach no further than the saves made by the metafile
        // itself, so a record cannot undo the state saved for the caller.
        if (!r.Ok() || relative >= 0 || -relative > static_cast<int>(FSaved.size()))
            break;
        // With three saves and a value of -2 the target is entry 1: its state returns, entries 1
        // and 2 are removed and one save remains.
        const size_t target = FSaved.size() - static_cast<size_t>(-relative);
        RestoreDC(FDc, FSaved[target].Level);
        FWindow = FSaved[target].Window;
        FSaved.resize(target);
        // RestoreDC knows nothing of the player's axis maps, so they are worked out again from the
        // restored window.
        ApplyMapping();
        break;
    }
    case META_SELECTOBJECT: { const uint16_t index = r.U16(); if (r.Ok()) FPlayback.Select(ObjectAt(index)); break; }
    case META_DELETEOBJECT: {
        const uint16_t index = r.U16();
        if (r.Ok() && index < FObjects.size()) {
            // Emptying the entry and freeing the slot go together: the next object created may
            // take this index.
            FObjects[index] = {};
            FUsed[index] = false;
        }
        break;
    }
    case META_CREATEPENINDIRECT: case META_CREATEBRUSHINDIRECT: case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEFONTINDIRECT: case META_CREATEREGION: case META_CREATEPALETTE: case META_CREATEPATTERNBRUSH:
        CreateObject(function, r);
        break;
    case META_TEXTOUT: case META_EXTTEXTOUT:
        Text(function, r);
        break;
    case META_PATBLT: {
        const uint32_t rop = r.U32();
        // Height is stored before width, and both before the position.
        const int height = r.I16(), width = r.I16();
        const TPoint p = ReadReversedPoint(r);
        if (r.Ok() && OnDevice(FDc, {QPointF(p.X, p.Y), QPointF(p.X + width, p.Y + height)}))
            PatBlt(FDc, p.X, p.Y, width, height, rop);
        break;
    }
    case META_DIBBITBLT: case META_DIBSTRETCHBLT: case META_STRETCHDIB:
        Blit(function, r);
        break;
    default:
        break; // records we do not draw
    }
}

} // namespace

void PlayWindowsMetafile(HDC dc, const QByteArray& data, const TMetafileLayout& layout, const QRectF& deviceRect)
{
    // The player lives for this call only, so the DC gets its former state back on return, even
    // when Play stops early at a malformed record.
    TWmfPlayer player(dc, layout.Wmf, deviceRect);
    player.Play(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()),
                layout.FirstRecord);
}

} // namespace vcl

#include "platform/graphics/Blitter.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PaintSource.h"
#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RasterPixels.h"
#include "platform/graphics/StreamingCopy.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vcl {

std::vector<int> StretchTable(int srcStart, int srcLength, int destLength, bool mirror)
{
    std::vector<int> table(static_cast<size_t>(std::max(destLength, 0)));
    if (srcLength == destLength) {
        // Each pixel takes its own: the general formula gives j for every j.
        for (int j = 0; j < destLength; ++j)
            table[static_cast<size_t>(j)] = srcStart + (mirror ? srcLength - 1 - j : j);
        return table;
    }
    const int64_t twice = 2 * static_cast<int64_t>(destLength);
    for (int j = 0; j < destLength; ++j) {
        const int offset = static_cast<int>(((2 * static_cast<int64_t>(j) + 1) * srcLength) / twice);
        table[static_cast<size_t>(j)] = srcStart + (mirror ? srcLength - 1 - offset : offset);
    }
    return table;
}

namespace {

constexpr uint32_t PixelOfColor(TColor c)
{
    const uint32_t v = static_cast<uint32_t>(c);
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

// Turns source pixel values into the colours they show and into destination values.
class TSourceConverter {
public:
    TSourceConverter(const TDibSection& source, TDibSection& dest, const TBltParams& params, TPixelColors& destColors)
        : FSource(source), FDestColors(destColors), FParams(params),
          FMonoSource(source.Format() == TPixelFormat::pf1bit && source.IsDevice()),
          FMonoDest(dest.Format() == TPixelFormat::pf1bit && dest.IsDevice())
    {
        FIdentity = source.Format() == dest.Format() && FMonoSource == FMonoDest &&
                    (!IsIndexedFormat(source.Format()) || FMonoSource || source.ColorTable() == dest.ColorTable());
        if (IsIndexedFormat(source.Format())) {
            const int count = 1 << source.BitCount();
            for (int i = 0; i < count; ++i) {
                uint32_t color;
                if (FMonoSource)
                    color = PixelOfColor(i ? params.DestBkColor : params.DestTextColor);
                else
                    color = static_cast<size_t>(i) < source.ColorTable().size()
                                ? PixelOfColor(ColorOfQuad(source.ColorTable()[static_cast<size_t>(i)]))
                                : 0;
                FIndexColors[i] = color;
                FIndexValues[i] = FIdentity ? static_cast<uint32_t>(i) : DestValueOfColor(color);
            }
        }
    }

    bool Identity() const { return FIdentity; }

    uint32_t ColorOf(uint32_t value) const
    {
        if (IsIndexedFormat(FSource.Format()))
            return FIndexColors[value & 0xFF];
        switch (FSource.Format()) {
        case TPixelFormat::pf15bit: return Unpack555(static_cast<uint16_t>(value));
        case TPixelFormat::pf16bit: return Unpack565(static_cast<uint16_t>(value));
        default: return value & 0xFFFFFF;
        }
    }

    uint32_t DestValueOf(uint32_t value)
    {
        if (FIdentity)
            return value;
        if (IsIndexedFormat(FSource.Format()))
            return FIndexValues[value & 0xFF];
        return DestValueOfColor(ColorOf(value));
    }

    uint32_t DestValueOfColor(uint32_t color)
    {
        if (FMonoDest)
            return color == PixelOfColor(FParams.SourceBkColor) ? 1 : 0;
        return FDestColors.ValueOfPixel(color);
    }

private:
    const TDibSection& FSource;
    TPixelColors& FDestColors;
    const TBltParams& FParams;
    bool FMonoSource;
    bool FMonoDest;
    bool FIdentity = false;
    uint32_t FIndexColors[256] = {};
    uint32_t FIndexValues[256] = {};
};

// Copies one row of equal formats by the column table.
template <int Bytes>
void CopyRowT(uint8_t* dest, const uint8_t* src, const int* columns, int x0, int count)
{
    uint8_t* d = dest + static_cast<ptrdiff_t>(x0) * Bytes;
    for (int i = 0; i < count; ++i, d += Bytes)
        std::memcpy(d, src + static_cast<ptrdiff_t>(columns[i]) * Bytes, Bytes);
}

// The colour of the source box of one destination pixel under a shrinking mode.
uint32_t BoxColor(const TDibSection& src, TSourceConverter& conv, int x0, int x1, int y0, int y1, int mode)
{
    const int bits = src.BitCount();
    uint32_t andColor = 0xFFFFFF, orColor = 0;
    uint64_t sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        const uint8_t* row = src.ScanLine(y);
        for (int x = x0; x < x1; ++x) {
            const uint32_t c = conv.ColorOf(ReadValue(row, bits, x));
            andColor &= c;
            orColor |= c;
            sum[0] += c & 0xFF;
            sum[1] += (c >> 8) & 0xFF;
            sum[2] += (c >> 16) & 0xFF;
            ++n;
        }
    }
    if (mode == BLACKONWHITE)
        return andColor;
    if (mode == WHITEONBLACK)
        return orColor;
    const uint64_t half = static_cast<uint64_t>(n) / 2;
    return static_cast<uint32_t>((sum[0] + half) / n) | static_cast<uint32_t>((sum[1] + half) / n) << 8 |
           static_cast<uint32_t>((sum[2] + half) / n) << 16;
}

// A transfer pixel by pixel costs about this many times copying its bytes; bands of
// rows are cut by that weight.
constexpr int64_t TransferCostPerByte = 8;

// How a transfer onto a 24- or 32-bit bitmap turns source values into destination
// values, as TSourceConverter.DestValueOf does: a table for indexed sources, a mask
// for the others (their colour, or the value itself between equal formats).
struct TDirectValues {
    uint32_t Indexed[256];
    uint32_t DirectMask;
};

template <int SrcBits>
uint32_t DestValueT(const TDirectValues& values, uint32_t directMask, uint32_t value)
{
    if constexpr (SrcBits <= 8)
        return values.Indexed[value];
    else
        return value & directMask;
}

// The ROP3s of masks and plain copies, and any other by its truth table (Table -1).
template <int Table>
uint32_t Rop3T(uint8_t table, uint32_t s, uint32_t d)
{
    if constexpr (Table == 0x88)
        return s & d;
    else if constexpr (Table == 0xBB)
        return ~s | d;
    else if constexpr (Table == 0xEE)
        return s | d;
    else if constexpr (Table == 0x66)
        return s ^ d;
    else
        return ApplyRop3(table, 0, s, d);
}

// One destination row of a transfer that reads single source pixels (no box, no
// transparent colour) with a ROP3 that ignores the pattern: every pixel gives the
// same value as the general loop, with the formats and the operation known at
// compile time. A span row is unscaled and unmirrored, trimmed to the source by the
// caller: its source columns follow each other from Columns[0].
template <int SrcBits, int DestBits, int Table, bool Span>
void TransferRowT(uint8_t* destRow, const uint8_t* srcRow, const int* columns, int x0, int count, int sourceWidth,
                  const TDirectValues& values, uint8_t table, uint32_t mask)
{
    const int first = columns[0];
    // Held here: the byte stores below could alias the tables in memory.
    const uint32_t directMask = values.DirectMask;
    for (int i = 0; i < count; ++i) {
        const int sx = Span ? first + i : columns[i];
        if (!Span && (sx < 0 || sx >= sourceWidth))
            continue;
        const uint32_t s = DestValueT<SrcBits>(values, directMask, ReadValue(srcRow, SrcBits, sx));
        const int x = x0 + i;
        if constexpr (Table == 0xCC)
            WriteValue(destRow, DestBits, x, s);
        else
            WriteValue(destRow, DestBits, x, Rop3T<Table>(table, s, ReadValue(destRow, DestBits, x)) & mask);
    }
}

using TTransferRow = void (*)(uint8_t*, const uint8_t*, const int*, int, int, int, const TDirectValues&, uint8_t,
                              uint32_t);

template <int SrcBits, int DestBits, bool Span>
TTransferRow TransferRowFor(uint8_t table)
{
    switch (table) {
    case 0xCC: return TransferRowT<SrcBits, DestBits, 0xCC, Span>;
    case 0x88: return TransferRowT<SrcBits, DestBits, 0x88, Span>;
    case 0xBB: return TransferRowT<SrcBits, DestBits, 0xBB, Span>;
    case 0xEE: return TransferRowT<SrcBits, DestBits, 0xEE, Span>;
    case 0x66: return TransferRowT<SrcBits, DestBits, 0x66, Span>;
    default: return TransferRowT<SrcBits, DestBits, -1, Span>;
    }
}

template <int DestBits, bool Span>
TTransferRow TransferRowFor(int srcBits, uint8_t table)
{
    switch (srcBits) {
    case 1: return TransferRowFor<1, DestBits, Span>(table);
    case 8: return TransferRowFor<8, DestBits, Span>(table);
    case 24: return TransferRowFor<24, DestBits, Span>(table);
    case 32: return TransferRowFor<32, DestBits, Span>(table);
    default: return nullptr;
    }
}

template <bool Span>
TTransferRow TransferRowFor(int srcBits, int destBits, uint8_t table)
{
    switch (destBits) {
    case 24: return TransferRowFor<24, Span>(srcBits, table);
    case 32: return TransferRowFor<32, Span>(srcBits, table);
    default: return nullptr;
    }
}

// The compiled row for these formats, or null where the general loop does the work.
TTransferRow TransferRowFor(int srcBits, int destBits, uint8_t table, bool span)
{
    return span ? TransferRowFor<true>(srcBits, destBits, table) : TransferRowFor<false>(srcBits, destBits, table);
}

} // namespace

void StretchBltDib(TDibSection& dest, const QRect& destRect, const TDibSection& source, const QRect& srcRect,
                   const TBltParams& params, const QRegion& clip, const HPALETTE& palette)
{
    const int dw = destRect.width(), dh = destRect.height(), sw = srcRect.width(), sh = srcRect.height();
    if (dw == 0 || dh == 0)
        return;
    const uint8_t table = Rop3Table(params.Rop);
    const bool usesSource = Rop3UsesSource(params.Rop);
    if (usesSource && (sw == 0 || sh == 0 || source.Width() == 0 || source.Height() == 0))
        return;
    const int dl = dw < 0 ? destRect.left() + dw : destRect.left();
    const int dt = dh < 0 ? destRect.top() + dh : destRect.top();
    const int adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw), ash = std::abs(sh);
    const int sl = sw < 0 ? srcRect.left() + sw : srcRect.left();
    const int st = sh < 0 ? srcRect.top() + sh : srcRect.top();
    const QRegion visible = clip.intersected(QRect(0, 0, dest.Width(), dest.Height())).intersected(QRect(dl, dt, adw, adh));
    if (visible.isEmpty())
        return;

    TPixelColors destColors(dest, palette);
    TPaintSource pattern(params.Brush, destColors);
    const uint32_t mask = ValueMask(dest.Format());
    const int destBits = dest.BitCount();

    if (!usesSource) {
        for (const QRect& r : visible)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                uint8_t* row = dest.ScanLine(y);
                for (int x = r.left(); x <= r.right(); ++x) {
                    uint32_t p = 0;
                    pattern.At(x, y, p);
                    WriteValue(row, destBits, x, ApplyRop3(table, p, 0, ReadValue(row, destBits, x)) & mask);
                }
            }
        return;
    }

    TSourceConverter conv(source, dest, params, destColors);
    const std::vector<int> columns = StretchTable(sl, asw, adw, (dw < 0) != (sw < 0));
    const std::vector<int> rows = StretchTable(st, ash, adh, (dh < 0) != (sh < 0));
    const int srcBits = source.BitCount();
    const bool shrinking = adw < asw || adh < ash;
    const int mode = params.StretchMode == HALFTONE || params.StretchMode == BLACKONWHITE ||
                             params.StretchMode == WHITEONBLACK
                         ? params.StretchMode
                         : 0;
    const bool box = shrinking && mode != 0;
    const bool transparent = params.TransparentColor != clNone;
    const uint32_t transparentColor = PixelOfColor(params.TransparentColor) & 0xFFFFFF;
    const bool plainCopy = table == 0xCC && conv.Identity() && !box && !transparent && srcBits >= 8;
    const bool mirrored = (dw < 0) != (sw < 0);

    // Rows of equal formats copied as they are: independent, so bands of them run in parallel.
    // Answers the columns written, [a, b), empty when the row is outside the source.
    using TSpan = std::pair<int, int>;
    auto copyRow = [&](int y, int x0, int x1) -> TSpan {
        const int sy = rows[static_cast<size_t>(y - dt)];
        if (sy < 0 || sy >= source.Height())
            return {0, 0};
        const uint8_t* srcRow = source.ScanLine(sy);
        uint8_t* destRow = dest.ScanLine(y);
        int a = x0, b = x1;
        auto outside = [&](int x) {
            const int sx = columns[static_cast<size_t>(x - dl)];
            return sx < 0 || sx >= source.Width();
        };
        while (a < b && outside(a))
            ++a;
        while (b > a && outside(b - 1))
            --b;
        if (a >= b)
            return {0, 0};
        const int* cols = columns.data() + (a - dl);
        const int bytes = srcBits / 8;
        if (adw == asw && !mirrored) {
            // memmove: a bitmap copied onto itself may overlap within the row.
            std::memmove(destRow + static_cast<ptrdiff_t>(a) * bytes, srcRow + static_cast<ptrdiff_t>(cols[0]) * bytes,
                         static_cast<size_t>(b - a) * bytes);
            return {a, b};
        }
        switch (bytes) {
        case 1: CopyRowT<1>(destRow, srcRow, cols, a, b - a); break;
        case 2: CopyRowT<2>(destRow, srcRow, cols, a, b - a); break;
        case 3: CopyRowT<3>(destRow, srcRow, cols, a, b - a); break;
        default: CopyRowT<4>(destRow, srcRow, cols, a, b - a); break;
        }
        return {a, b};
    };
    if (plainCopy) {
        // An enlargement repeats source rows: a repeat is the row just written, copied whole.
        // Not onto the bitmap itself, where writing a row may change the source.
        const bool repeatRows = &source != &dest;
        const size_t pixelBytes = static_cast<size_t>(srcBits / 8);
        // The repeats of a large picture go around the caches; the row they copy stays there.
        const bool streamRepeats = int64_t(adh) * dest.Stride() >= StreamingPictureBytes;
        for (const QRect& r : visible) {
            const auto copyRows = [&](int first, int last) {
                bool written = false; // a row of this band was written: lastY and lastSpan hold
                int lastY = 0;
                TSpan lastSpan{0, 0};
                for (int y = r.top() + first; y < r.top() + last; ++y) {
                    if (repeatRows && written && rows[static_cast<size_t>(y - dt)] == rows[static_cast<size_t>(lastY - dt)]) {
                        if (lastSpan.second > lastSpan.first) {
                            uint8_t* const to = dest.ScanLine(y) + lastSpan.first * pixelBytes;
                            const uint8_t* const from = dest.ScanLine(lastY) + lastSpan.first * pixelBytes;
                            const size_t bytes = static_cast<size_t>(lastSpan.second - lastSpan.first) * pixelBytes;
                            if (streamRepeats)
                                StreamingCopy(to, from, bytes);
                            else
                                std::memcpy(to, from, bytes);
                        }
                        continue;
                    }
                    lastSpan = copyRow(y, r.left(), r.right() + 1);
                    lastY = y;
                    written = true;
                }
            };
            // A bitmap copied onto itself goes row after row, as the general loop does.
            if (&source == &dest)
                copyRows(0, r.height());
            else
                ForEachRowBand(r.height(), static_cast<int64_t>(r.width()) * (destBits / 8), copyRows);
        }
        return;
    }

    // Masks and plain transfers onto colour bitmaps: rows in bands on the thread pool
    // unless a bitmap is copied onto itself, where rows must follow each other. The
    // converter only reads tables for these destination formats.
    // Unscaled and unmirrored: whole spans of source columns, the part outside the source cut off first.
    const bool span = adw == asw && !mirrored;
    const TTransferRow transferRow = !box && !transparent && !Rop3UsesPattern(params.Rop)
                                         ? TransferRowFor(srcBits, destBits, table, span)
                                         : nullptr;
    if (transferRow) {
        TDirectValues values;
        if (srcBits <= 8)
            for (uint32_t i = 0; i < (1u << srcBits); ++i)
                values.Indexed[i] = conv.DestValueOf(i);
        values.DirectMask = conv.Identity() ? 0xFFFFFFFF : 0xFFFFFF;
        for (const QRect& r : visible) {
            int x0 = r.left(), x1 = r.right() + 1;
            if (span) {
                const int shift = sl - dl; // source column of a destination column
                x0 = std::max(x0, -shift);
                x1 = std::min(x1, source.Width() - shift);
                if (x0 >= x1)
                    continue;
            }
            const auto transferRows = [&](int first, int last) {
                for (int y = r.top() + first; y < r.top() + last; ++y) {
                    const int sy = rows[static_cast<size_t>(y - dt)];
                    if (sy < 0 || sy >= source.Height())
                        continue;
                    transferRow(dest.ScanLine(y), source.ScanLine(sy), columns.data() + (x0 - dl), x0, x1 - x0,
                                source.Width(), values, table, mask);
                }
            };
            if (&source == &dest)
                transferRows(0, r.height());
            else
                ForEachRowBand(r.height(), static_cast<int64_t>(r.width()) * (destBits / 8) * TransferCostPerByte,
                               transferRows);
        }
        return;
    }

    for (const QRect& r : visible) {
        const int x0 = r.left(), x1 = r.right() + 1;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sy = rows[static_cast<size_t>(y - dt)];
            if (sy < 0 || sy >= source.Height())
                continue;
            const uint8_t* srcRow = source.ScanLine(sy);
            uint8_t* destRow = dest.ScanLine(y);
            // The source rows of this destination row when boxes are combined.
            int by0 = sy, by1 = sy + 1;
            if (box) {
                const int j = y - dt;
                const int jj = (dh < 0) != (sh < 0) ? adh - 1 - j : j;
                by0 = st + static_cast<int>(static_cast<int64_t>(jj) * ash / adh);
                by1 = std::max(by0 + 1, st + static_cast<int>(static_cast<int64_t>(jj + 1) * ash / adh));
                by0 = std::clamp(by0, 0, source.Height() - 1);
                by1 = std::clamp(by1, by0 + 1, source.Height());
            }
            for (int x = x0; x < x1; ++x) {
                const int sx = columns[static_cast<size_t>(x - dl)];
                if (sx < 0 || sx >= source.Width())
                    continue;
                uint32_t s;
                if (box) {
                    const int i = x - dl;
                    const int ii = mirrored ? adw - 1 - i : i;
                    int bx0 = sl + static_cast<int>(static_cast<int64_t>(ii) * asw / adw);
                    int bx1 = std::max(bx0 + 1, sl + static_cast<int>(static_cast<int64_t>(ii + 1) * asw / adw));
                    bx0 = std::clamp(bx0, 0, source.Width() - 1);
                    bx1 = std::clamp(bx1, bx0 + 1, source.Width());
                    const uint32_t color = BoxColor(source, conv, bx0, bx1, by0, by1, mode);
                    if (transparent && color == transparentColor)
                        continue;
                    s = conv.DestValueOfColor(color);
                } else {
                    const uint32_t value = ReadValue(srcRow, srcBits, sx);
                    if (transparent && conv.ColorOf(value) == transparentColor)
                        continue;
                    s = conv.DestValueOf(value);
                }
                if (table == 0xCC) {
                    WriteValue(destRow, destBits, x, s);
                    continue;
                }
                uint32_t p = 0;
                pattern.At(x, y, p);
                WriteValue(destRow, destBits, x, ApplyRop3(table, p, s, ReadValue(destRow, destBits, x)) & mask);
            }
        }
    }
}

} // namespace vcl

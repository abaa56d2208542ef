// The bitmap resampler: a nearest-neighbour stretch, and a separable resampler that
// shrinks by area averaging and enlarges by linear or cubic interpolation. Each source
// row is fetched and resampled horizontally once, into a window of four rows from
// which the vertical pass takes its rows.

#include "imaging/AreaShrinkRow.h"
#include "imaging/CpuDispatch.h"
#include "imaging/LinearRowBlend.h"
#include "imaging/PixelRows.h"
#include "imaging/UImageUtil.h"
#include "platform/graphics/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

using vcl::TBitmap;
using vcl::TRect;

namespace {

constexpr int Margin = 2; // pixels of the source-row buffer on each side of the row

uint8_t ByteOfFixed88(int32_t v) { return v < 0 ? 0 : static_cast<uint8_t>(std::min(255, (v + 128) >> 8)); }

int32_t Modulo(int32_t a, int32_t n) { return ((a % n) + n) % n; }

// Where an enlarged line samples the source: s = i x (source / dest) - 0.5 in 16.16,
// as the whole part (Cell, may be -1) and the fraction (0..65535).
struct TSamplePoint {
    int Cell;
    int32_t Fraction;
};

std::vector<TSamplePoint> SamplePoints(int sourceLength, int destLength)
{
    const int32_t ratio = static_cast<int32_t>(static_cast<int64_t>(sourceLength) * 65536 / destLength);
    std::vector<TSamplePoint> points(static_cast<size_t>(destLength));
    int32_t s = -32768;
    for (auto& point : points) {
        point = TSamplePoint{FixedToInt(s), s & 0xFFFF};
        s += ratio;
    }
    return points;
}

// Cubic weights of rows g-1 .. g+2 for the fraction C in 1/256, summing to 65536.
std::array<int32_t, 4> CubicRowWeights(int32_t c)
{
    return {-c * (256 - c) * (256 - c) / 512, ((3 * c * c / 256 - 2 * c - 512) * (c - 256)) / 2,
            c * (4 * c - 3 * c * c / 256 + 256) / 2, c * c * (c - 256) / 512};
}

class TResampler {
public:
    // The destination has Source's format, or is opaque 32-bit (DestBpp 4) for a 24-bit source.
    TResampler(const TBitmap& source, const TRect& srcRect, int destWidth, int destHeight, int destBpp, int filter,
               int edgeMode)
        : FSource(ReadableRows(source)), FRect(srcRect), FBitmapWidth(source.Width()), FBitmapHeight(source.Height()),
          FSW(srcRect.Right - srcRect.Left), FSH(srcRect.Bottom - srcRect.Top), FDW(destWidth), FDH(destHeight),
          FBpp(KernelBytesPerPixel(source.PixelFormat())), FDestBpp(destBpp), FFilter(filter), FEdge(edgeMode),
          FRowBuffer(destWidth < FSW ? 0 : static_cast<size_t>((FSW + 2 * Margin) * FBpp)),
          FWindowStore(static_cast<size_t>(4 * FDW * FBpp)), FAccumulator(static_cast<size_t>(FDW * FBpp))
    {
        for (int k = 0; k < 4; ++k)
            FWindow[k] = FWindowStore.data() + static_cast<size_t>(k * FDW * FBpp);
        for (int p = 0; p < Margin; ++p) {
            FMarginColumns[p] = MapColumn(p - Margin);
            FMarginColumns[Margin + p] = MapColumn(FSW + p);
        }
        if (FDW < FSW)
            FShrink.emplace(FSW, FDW);
        else if (FDW > FSW)
            FPoints = SamplePoints(FSW, FDW);
    }

    // Destination rows [First, Last): each row depends only on the source, so any
    // band of rows comes out as it would in a pass over all of them.
    LD_KERNEL_BODY void Run(TPixelRows dest, int first, int last)
    {
        switch (FBpp) {
        case 1:
            RunVertical<1>(dest, first, last);
            break;
        case 3:
            RunVertical<3>(dest, first, last);
            break;
        default:
            RunVertical<4>(dest, first, last);
        }
    }

private:
    int MapRow(int y) const
    {
        if (y >= 0 && y < FSH)
            return FRect.Top + y;
        switch (FEdge) {
        case emExtend: {
            const int row = FRect.Top + y;
            if (row >= 0 && row < FBitmapHeight)
                return row;
            return y < 0 ? FRect.Top : FBitmapHeight - 1;
        }
        case emWrap:
            return FRect.Top + Modulo(y, FSH);
        default:
            return FRect.Top + std::clamp(y, 0, FSH - 1);
        }
    }

    int MapColumn(int x) const
    {
        switch (FEdge) {
        case emExtend: {
            const int column = FRect.Left + x;
            if (column >= 0 && column < FBitmapWidth)
                return column;
            return FRect.Left + std::clamp(x, 0, FSW - 1);
        }
        case emWrap:
            return FRect.Left + Modulo(x, FSW);
        default:
            return FRect.Left + std::clamp(x, 0, FSW - 1);
        }
    }

    LD_KERNEL_BODY void FetchSourceRow(int y)
    {
        const uint8_t* row = FSource.Row(MapRow(y));
        int32_t* buffer = FRowBuffer.data();
        const int bpp = FBpp;
        const uint8_t* __restrict inside = row + FRect.Left * bpp;
        int32_t* __restrict widened = buffer + Margin * bpp;
        ForEachInBlocks<16>(FSW * bpp, [=](int i) { widened[i] = inside[i]; });
        for (int p = 0; p < Margin; ++p) {
            for (int c = 0; c < bpp; ++c) {
                buffer[p * bpp + c] = row[FMarginColumns[p] * bpp + c];
                buffer[(Margin + FSW + p) * bpp + c] = row[FMarginColumns[Margin + p] * bpp + c];
            }
        }
    }

    // The fetched row resampled to the destination width, as plain 8-bit values.
    template <int Bpp>
    void ResampleRow(int32_t* out) const
    {
        const int32_t* in = FRowBuffer.data() + Margin * Bpp;
        if (FDW == FSW) {
            std::copy(in, in + FSW * Bpp, out);
        } else if (FFilter == rfLinear) {
            LinearRow<Bpp>(in, out);
        } else {
            CubicRow<Bpp>(in, out);
        }
    }

    template <int Bpp>
    void LinearRow(const int32_t* in, int32_t* out) const
    {
        for (const TSamplePoint& point : FPoints) {
            const int32_t* p = in + point.Cell * Bpp;
            for (int c = 0; c < Bpp; ++c)
                out[c] = p[c] + FixedMul(point.Fraction, p[Bpp + c] - p[c]);
            out += Bpp;
        }
    }

    // A 16.16 product brought back to integer: rounded for colour rows, truncated
    // toward zero for 8-bit rows.
    template <int Bpp>
    static int32_t Unfix(int32_t product)
    {
        if constexpr (Bpp == 1)
            return product / 65536;
        else
            return (product + 32768) >> 16;
    }

    template <int Bpp>
    void CubicRow(const int32_t* in, int32_t* out) const
    {
        for (const TSamplePoint& point : FPoints) {
            const int32_t* p = in + point.Cell * Bpp;
            const int32_t t = point.Fraction;
            for (int c = 0; c < Bpp; ++c) {
                const int32_t p0 = p[c - Bpp], p1 = p[c], p2 = p[c + Bpp], p3 = p[c + 2 * Bpp];
                const int32_t a = -p0 + 3 * p1 - 3 * p2 + p3;
                const int32_t b = 2 * p0 - 5 * p1 + 4 * p2 - p3;
                const int32_t d = p2 - p0;
                const int32_t v = Unfix<Bpp>((Unfix<Bpp>((Unfix<Bpp>(a * t) + b) * t) + d) * t) + 2 * p1;
                out[c] = v / 2;
            }
            out += Bpp;
        }
    }

    // Source row Y resampled to the destination width. A shrink reads the row's bytes
    // as they are; the other ways go through the widened row with its margins.
    template <int Bpp>
    LD_KERNEL_BODY void FetchIntoWindow(int y, int32_t* row)
    {
        if (FDW < FSW) {
            ShrinkRowByArea(*FShrink, FSource.Row(MapRow(y)) + FRect.Left * Bpp, Bpp, row);
            return;
        }
        FetchSourceRow(y);
        ResampleRow<Bpp>(row);
    }

    // The bytes Byte(i) for the FDW x FBpp channel values of a row, in the destination's format.
    template <typename Byte>
    LD_KERNEL_BODY void WriteBytes(Byte byte, uint8_t* __restrict out) const
    {
        if (FDestBpp == FBpp) {
            ForEachInBlocks<16>(FDW * FBpp, [=](int i) LD_INLINE_LANE { out[i] = static_cast<uint8_t>(byte(i)); });
            return;
        }
        // Three channels into opaque 32-bit pixels.
        ForEachInBlocks<16>(FDW, [=](int k) LD_INLINE_LANE {
            const uint32_t pixel = 0xFF000000u | static_cast<uint32_t>(byte(3 * k)) |
                                   static_cast<uint32_t>(byte(3 * k + 1)) << 8 |
                                   static_cast<uint32_t>(byte(3 * k + 2)) << 16;
            std::memcpy(out + 4 * k, &pixel, sizeof pixel);
        });
    }

    LD_KERNEL_BODY void WriteRow(const int32_t* __restrict values, uint8_t* __restrict out) const
    {
        WriteBytes([=](int i) LD_INLINE_LANE { return ByteOfFixed88(values[i]); }, out);
    }

    template <int Bpp>
    LD_KERNEL_BODY void RunVertical(TPixelRows dest, int first, int last)
    {
        if (FDH == FSH)
            CopyRows<Bpp>(dest, first, last);
        else if (FDH < FSH)
            ShrinkRows<Bpp>(dest, first, last);
        else
            EnlargeRows<Bpp>(dest, first, last);
    }

    template <int Bpp>
    LD_KERNEL_BODY void CopyRows(TPixelRows dest, int first, int last)
    {
        const int n = FDW * Bpp;
        int32_t* __restrict acc = FAccumulator.data();
        for (int j = first; j < last; ++j) {
            const int32_t* __restrict row = FWindow[0];
            FetchIntoWindow<Bpp>(j, FWindow[0]);
            ForEachInBlocks<16>(n, [=](int i) { acc[i] = row[i] * 256; });
            WriteRow(acc, dest.Row(j));
        }
    }

    // Destination row j covers the source rows from (j x step) to ((j + 1) x step) in
    // 16.16; the row where one ends is where the next begins, fetched once.
    template <int Bpp>
    LD_KERNEL_BODY void ShrinkRows(TPixelRows dest, int first, int last)
    {
        const int n = FDW * Bpp;
        const int64_t step = static_cast<int64_t>(FSH) * 65536 / FDH;
        const int64_t scale = static_cast<int64_t>(FDH) * 65536 / FSH;
        int32_t* __restrict row = FWindow[0];
        int32_t* __restrict acc = FAccumulator.data();
        int y = static_cast<int>((first * step) >> 16);
        int32_t startFraction = static_cast<int32_t>((first * step) & 0xFFFF);
        FetchIntoWindow<Bpp>(y, row);
        for (int j = first; j < last; ++j) {
            const int64_t end = (j + 1) * step;
            const int endRow = static_cast<int>(end >> 16);
            const int32_t endFraction = static_cast<int32_t>(end & 0xFFFF);
            const int32_t firstWeight = (65536 - startFraction) / 256;
            ForEachInBlocks<16>(n, [=](int i) { acc[i] = row[i] * firstWeight; });
            while (++y < endRow) {
                FetchIntoWindow<Bpp>(y, row);
                ForEachInBlocks<16>(n, [=](int i) { acc[i] += row[i] * 256; });
            }
            if (y < FSH) {
                FetchIntoWindow<Bpp>(y, row);
                const int32_t lastWeight = endFraction / 256;
                ForEachInBlocks<16>(n, [=](int i) { acc[i] += row[i] * lastWeight; });
            }
            ForEachInBlocks<16>(n, [=](int i) { acc[i] = static_cast<int32_t>(acc[i] * scale / 65536); });
            WriteRow(acc, dest.Row(j));
            startFraction = endFraction;
        }
    }

    // The window holds the four rows around row j's sample point, the last four fetched:
    // a band starts one row above its first point.
    template <int Bpp>
    LD_KERNEL_BODY void EnlargeRows(TPixelRows dest, int first, int last)
    {
        const int n = FDW * Bpp;
        const std::vector<TSamplePoint> points = SamplePoints(FSH, FDH);
        int next = points[static_cast<size_t>(first)].Cell - 1;
        int32_t* __restrict acc = FAccumulator.data();
        for (int j = first; j < last; ++j) {
            const TSamplePoint& point = points[static_cast<size_t>(j)];
            for (; next <= point.Cell + 2; ++next) {
                std::rotate(FWindow, FWindow + 1, FWindow + 4);
                FetchIntoWindow<Bpp>(next, FWindow[3]);
            }
            const int32_t* __restrict r0 = FWindow[0];
            const int32_t* __restrict r1 = FWindow[1];
            const int32_t* __restrict r2 = FWindow[2];
            const int32_t* __restrict r3 = FWindow[3];
            if (FFilter == rfLinear) {
                // Rows of bytes (copied, interpolated or averaged): ((65536 - t) r1 + t r2) div 256
                // taken as 8.8 and rounded to a byte is r1 + (t (r2 - r1) + 32768) shr 16.
                if (FDestBpp == FBpp)
                    BlendRowsLinear(r1, r2, point.Fraction, n, dest.Row(j));
                else
                    BlendRowsLinearToOpaque32(r1, r2, point.Fraction, FDW, dest.Row(j));
                continue;
            }
            const std::array<int32_t, 4> w = CubicRowWeights(point.Fraction >> 8);
            const int32_t w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
            ForEachInBlocks<16>(n, [=](int i) { acc[i] = (w0 * r0[i] + w1 * r1[i] + w2 * r2[i] + w3 * r3[i]) / 256; });
            WriteRow(acc, dest.Row(j));
        }
    }

    const TConstPixelRows FSource;
    const TRect FRect;
    const int FBitmapWidth, FBitmapHeight;
    const int FSW, FSH, FDW, FDH, FBpp, FDestBpp, FFilter, FEdge;
    int FMarginColumns[2 * Margin];
    std::vector<int32_t> FRowBuffer;
    std::vector<int32_t> FWindowStore;
    int32_t* FWindow[4];
    std::vector<int32_t> FAccumulator;
    std::optional<TAreaShrink> FShrink;
    std::vector<TSamplePoint> FPoints;
};

// Destination rows [First, Last) of Resampler, whose vector loops are compiled for each path.
LD_KERNEL_BODY void ResampleBand(TResampler& resampler, TPixelRows dest, int first, int last)
{
    resampler.Run(dest, first, last);
}
constexpr auto ResampleBandKernel = CompiledTwice<&ResampleBand>();

// Rows (Width x Height, DestBpp bytes per pixel) resampled from SrcRect of Source on the
// thread pool, with a linear or cubic filter.
void ResampleRows(TPixelRows rows, int width, int height, int destBpp, const TBitmap& source, const TRect& srcRect,
                  int filter, int edgeMode)
{
    // A destination row costs the source rows it covers, each at the wider of the two widths.
    const int64_t sourceRowsPerRow = std::max<int64_t>(1, (srcRect.Bottom - srcRect.Top) / height);
    const int64_t costPerRow =
        sourceRowsPerRow * std::max<int64_t>(srcRect.Right - srcRect.Left, width) * destBpp * 4;
    vcl::ForEachRowBand(height, costPerRow, [&](int first, int last) {
        TResampler resampler(source, srcRect, width, height, destBpp, filter, edgeMode);
        ResampleBandKernel(resampler, rows, first, last);
    });
}

// Destination rows [First, Last).
void StretchNearest(TPixelRows dest, const TBitmap& source, const TRect& srcRect, int dw, int first, int last, int dh)
{
    const TConstPixelRows rows = ReadableRows(source);
    const int bpp = KernelBytesPerPixel(source.PixelFormat());
    const int64_t sw = srcRect.Right - srcRect.Left;
    const int64_t sh = srcRect.Bottom - srcRect.Top;
    std::vector<int> columns(static_cast<size_t>(dw));
    for (int k = 0; k < dw; ++k)
        columns[static_cast<size_t>(k)] = static_cast<int>((k * sw + sw / 2) / dw + srcRect.Left) * bpp;
    int previous = -1;
    for (int j = first; j < last; ++j) {
        const int sourceRow = static_cast<int>((j * sh + sh / 2) / dh + srcRect.Top);
        uint8_t* out = dest.Row(j);
        if (sourceRow == previous) {
            std::memcpy(out, dest.Row(j - 1), static_cast<size_t>(dw * bpp));
            continue;
        }
        const uint8_t* in = rows.Row(sourceRow);
        for (int k = 0; k < dw; ++k)
            std::memcpy(out + k * bpp, in + columns[static_cast<size_t>(k)], static_cast<size_t>(bpp));
        previous = sourceRow;
    }
}

} // namespace

void ResampleBitmap(TBitmap* dest, const TBitmap* source, int filter)
{
    if (!dest || !source)
        return;
    ResampleBitmapRect(dest, source, TRect{0, 0, source->Width(), source->Height()}, filter, emClamp);
}

void ResampleBitmapRect(TBitmap* dest, const TBitmap* source, const TRect& srcRect, int filter, int edgeMode)
{
    if (!dest || !source || source->Width() < 1 || source->Height() < 1 || dest->Width() < 1 || dest->Height() < 1)
        return;
    TRect inside;
    if (!IntersectRectStrict(inside, srcRect, TRect{0, 0, source->Width(), source->Height()}) || inside != srcRect)
        return;
    if (KernelBytesPerPixel(source->PixelFormat()) == 0 || filter < rfNearest || filter > rfCubic ||
        edgeMode < emClamp || edgeMode > emWrap)
        return;
    if (dest == source) {
        TBitmap copy;
        copy.Assign(source);
        ResampleBitmapRect(dest, &copy, srcRect, filter, edgeMode);
        return;
    }
    dest->SetPixelFormat(source->PixelFormat());
    const TPixelRows rows = WritableRows(*dest);
    const int dw = dest->Width(), dh = dest->Height();
    const int64_t bpp = KernelBytesPerPixel(source->PixelFormat());
    if (filter == rfNearest) {
        vcl::ForEachRowBand(dh, dw * bpp, [&](int first, int last) {
            StretchNearest(rows, *source, srcRect, dw, first, last, dh);
        });
        return;
    }
    ResampleRows(rows, dw, dh, static_cast<int>(bpp), *source, srcRect, filter, edgeMode);
}

void ResampleToOpaque32(TPixelRows dest, int width, int height, const TBitmap& source, int filter)
{
    if (width < 1 || height < 1 || source.Width() < 1 || source.Height() < 1 ||
        source.PixelFormat() != vcl::TPixelFormat::pf24bit || (filter != rfLinear && filter != rfCubic))
        return;
    ResampleRows(dest, width, height, 4, source, TRect{0, 0, source.Width(), source.Height()}, filter, emClamp);
}

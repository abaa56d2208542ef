#include "imaging/URectTMap.h"

#include "imaging/PixelRows.h"
#include "imaging/UPolyScan.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/ParallelRows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using vcl::TPixelFormat;

namespace {

// A value in 16.16 fixed point, truncated toward zero; values far outside any
// bitmap are held at a bound that keeps the span arithmetic free of overflow.
int64_t Fixed(double value)
{
    constexpr double limit = 140737488355328.0; // 2^47
    if (std::isnan(value))
        return 0;
    return static_cast<int64_t>(std::clamp(value * 65536.0, -limit, limit));
}

struct TQuadMap {
    std::vector<const uint8_t*> SrcRows; // the source's rows and the last one again
    std::vector<uint8_t*> DestRows;
    int64_t SrcWidth = 0;
};

// Fills the columns First..Last of Row from the source, N bytes per pixel: the
// pixels before the last step through the source in 16.16 fixed point, the last one
// takes the column reached, held inside the source.
template <int N>
void FillSpan(void* context, int row, int first, int last, const TScanAttributes& start, const TScanAttributes& step)
{
    if (first == last)
        return;
    const TQuadMap& map = *static_cast<const TQuadMap*>(context);
    const int64_t widthFixed = map.SrcWidth << 16;
    const int64_t rowsFixed = int64_t(map.SrcRows.size()) << 16;
    int64_t u = Fixed(start[0]);
    if (u < 0)
        u = 1;
    u = std::min(u, widthFixed - 1);
    int64_t v = Fixed(start[1]);
    const int64_t du = Fixed(step[0]);
    const int64_t dv = Fixed(step[1]);
    const int count = last - first; // the pixels before the last one
    uint8_t* out = map.DestRows[row] + size_t(first) * N;
    const auto* rows = map.SrcRows.data();

    // Doubles hold these sums exactly whenever they fall inside the source.
    const double uEnd = double(u) + double(count - 1) * double(du);
    const double uLast = double(u) + double(count) * double(du);
    const double vLast = double(v) + double(count) * double(dv);
    const bool inside = uEnd >= 0 && uEnd < double(widthFixed) && uLast >= 0 && v >= 0 && v < rowsFixed &&
                        vLast >= 0 && vLast < double(rowsFixed);
    if (inside) {
        for (int i = 0; i < count; ++i) {
            std::memcpy(out, rows[v >> 16] + (u >> 16) * N, N);
            out += N;
            u += du;
            v += dv;
        }
        std::memcpy(out, rows[v >> 16] + std::min(u >> 16, map.SrcWidth - 1) * N, N);
        return;
    }
    // Samples that leave the source take its nearest edge pixel.
    const double maxColumn = double(map.SrcWidth - 1);
    const double maxRow = double(map.SrcRows.size() - 1);
    for (int i = 0; i <= count; ++i) {
        const double column = std::floor((double(u) + double(i) * double(du)) / 65536.0);
        const double line = std::floor((double(v) + double(i) * double(dv)) / 65536.0);
        const auto x = static_cast<int64_t>(std::clamp(column, 0.0, maxColumn));
        const auto y = static_cast<size_t>(std::clamp(line, 0.0, maxRow));
        std::memcpy(out, rows[y] + x * N, N);
        out += N;
    }
}

TSpanCallback SpanFillerOf(int bytesPerPixel)
{
    static constexpr std::array<TSpanCallback, 4> fillers{&FillSpan<1>, &FillSpan<2>, &FillSpan<3>, &FillSpan<4>};
    return fillers[size_t(bytesPerPixel - 1)];
}

// Paints the top row with a solid brush of Color; the other rows are copies of it.
void FillFirstRow(vcl::TBitmap& bitmap, vcl::TColor color)
{
    vcl::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(color);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.FillRect(vcl::TRect{0, 0, bitmap.Width(), 1});
}

} // namespace

void MapBitmapToQuad(vcl::TBitmap& Dest, vcl::TRect& DestRect, vcl::TPoint P0, vcl::TPoint P1, vcl::TPoint P2,
                     vcl::TPoint P3, const vcl::TBitmap& Source, const vcl::TRect& SrcRect, vcl::TColor BackColor)
{
    const int bytesPerPixel = WholeBytesPerPixel(Source.PixelFormat());
    if (bytesPerPixel == 0)
        return;
    // Mapping a bitmap onto itself reads from a shared copy of its old pixels.
    vcl::TBitmap original;
    const vcl::TBitmap* source = &Source;
    if (&Dest == &Source) {
        original.Assign(&Source);
        source = &original;
    }

    const std::array<vcl::TPoint, 4> corners{P0, P1, P2, P3};
    DestRect = vcl::TRect{P0.X, P0.Y, P0.X, P0.Y};
    for (const vcl::TPoint& p : corners) {
        DestRect.Left = std::min(DestRect.Left, p.X);
        DestRect.Top = std::min(DestRect.Top, p.Y);
        DestRect.Right = std::max(DestRect.Right, p.X);
        DestRect.Bottom = std::max(DestRect.Bottom, p.Y);
    }
    const std::array<double, 4> columns{double(SrcRect.Left), double(SrcRect.Right), double(SrcRect.Right),
                                        double(SrcRect.Left)};
    const std::array<double, 4> rows{double(SrcRect.Top), double(SrcRect.Top), double(SrcRect.Bottom),
                                     double(SrcRect.Bottom)};
    std::array<TScanVertex, 4> vertices;
    for (size_t i = 0; i < 4; ++i) {
        vertices[i].X = double(corners[i].X) - DestRect.Left;
        vertices[i].Y = double(corners[i].Y) - DestRect.Top;
        vertices[i].Attr = {columns[i], rows[i], 0};
    }

    const auto extent = [](int32_t from, int32_t to) {
        return static_cast<int>(std::min<int64_t>(int64_t(to) - from, INT32_MAX));
    };
    // New pixels in Source's format and colours, every one of them painted below.
    const vcl::TPixelFormat format = source->PixelFormat();
    Dest.SetHandle(std::make_shared<vcl::TDibSection>(
        extent(DestRect.Left, DestRect.Right), extent(DestRect.Top, DestRect.Bottom), format,
        vcl::IsIndexedFormat(format) ? vcl::ColorTableOfPalette(source->Palette()) : vcl::TColorTable{}));
    Dest.SetPalette(vcl::CopyPalette(source->Palette()));
    if (Dest.Width() < 1 || Dest.Height() < 1)
        return;
    FillFirstRow(Dest, BackColor);
    TQuadMap map;
    map.DestRows.resize(size_t(Dest.Height()));
    for (int y = 0; y < Dest.Height(); ++y)
        map.DestRows[size_t(y)] = Dest.ScanLine(y);
    const size_t rowBytes = size_t(vcl::BytesPerScanline(Dest.Width(), vcl::BitsPerPixel(format)));
    const auto fillRows = [&](int first, int last) {
        for (int y = std::max(first, 1); y < last; ++y)
            std::memcpy(map.DestRows[size_t(y)], map.DestRows[0], rowBytes);
    };
    if (source->Width() < 1 || source->Height() < 1) {
        vcl::ForEachRowBand(Dest.Height(), int64_t(rowBytes), fillRows);
        return;
    }

    map.SrcWidth = source->Width();
    map.SrcRows.reserve(size_t(source->Height()) + 1);
    for (int y = 0; y < source->Height(); ++y)
        map.SrcRows.push_back(source->ScanLine(y));
    map.SrcRows.push_back(map.SrcRows.back());
    // Each band scans the whole polygon for its own rows: the edges step through the
    // rows above it exactly as one scan of all rows would.
    const TSpanCallback filler = SpanFillerOf(bytesPerPixel);
    vcl::ForEachRowBand(Dest.Height(), int64_t(rowBytes), [&](int first, int last) {
        fillRows(first, last);
        ScanConvexPolygon(vertices, 3, vcl::TRect{0, first, Dest.Width() - 1, last - 1}, filler, &map);
    });
}

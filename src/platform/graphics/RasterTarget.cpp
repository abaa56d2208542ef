// The raster target: pixel-exact drawing into a bitmap with GDI's raster operations.

#include "platform/graphics/Blitter.h"
#include "platform/graphics/PaintSource.h"
#include "platform/graphics/PixelFill.h"
#include "platform/graphics/PixelRegions.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RasterPixels.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/graphics/ThinLines.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <optional>

namespace vcl {

TRenderTarget::~TRenderTarget() = default;

namespace {

// Paints columns x0 up to but not including x1 of one row. The depth is a template argument, so
// the tests on Bpp and the switches in ReadValue and WriteValue can be settled at compile time
// instead of per pixel. Solid copies at 8, 24 and 32 bits need no destination value and go to
// block fills; the rest is read, combined and written pixel by pixel.
template <int Bpp>
void PaintSpanT(uint8_t* row, int x0, int x1, int y, const TPaintSource& source, int rop2, uint32_t mask)
{
    if (source.Solid()) {
        const uint32_t p = source.Foreground();
        if (rop2 == R2_COPYPEN && Bpp == 8) {
            std::fill(row + x0, row + x1, static_cast<uint8_t>(p));
            return;
        }
        if (rop2 == R2_COPYPEN && Bpp == 32) {
            FillPixels32(reinterpret_cast<uint32_t*>(row) + x0, x1 - x0, p);
            return;
        }
        if (rop2 == R2_COPYPEN && Bpp == 24) {
            FillPixels24(row + 3 * x0, x1 - x0, p);
            return;
        }
        // The mask drops the high bits an inverting operation sets: R2_NOT on the 4-bit value 0x3
        // gives 0xFFFFFFFC, cut to 0xC. A plain copy skips both the read and the mask.
        for (int x = x0; x < x1; ++x)
            WriteValue(row, Bpp, x, rop2 == R2_COPYPEN ? p : ApplyRop2(rop2, p, ReadValue(row, Bpp, x)) & mask);
        return;
    }
    for (int x = x0; x < x1; ++x) {
        uint32_t p;
        // Where the source gives no value for a pixel, the destination stays as it is.
        if (source.At(x, y, p))
            WriteValue(row, Bpp, x, ApplyRop2(rop2, p, ReadValue(row, Bpp, x)) & mask);
    }
}

template <int Bpp>
void PaintRowsT(TDibSection& dib, const QRect& r, const TPaintSource& source, int rop2, uint32_t mask)
{
    // QRect's right and bottom are inclusive, hence the <= here and the + 1 that makes the span's
    // end exclusive.
    for (int y = r.top(); y <= r.bottom(); ++y)
        PaintSpanT<Bpp>(dib.ScanLine(y), r.left(), r.right() + 1, y, source, rop2, mask);
}

// The rows of R, the pixel format dispatched once for all of them.
void PaintRows(TDibSection& dib, const QRect& r, const TPaintSource& source, int rop2)
{
    if (r.isEmpty() || rop2 == R2_NOP)
        return;
    // Taken from the format, not the bit count: pf15bit keeps 0x7FFF where pf16bit keeps 0xFFFF.
    const uint32_t mask = ValueMask(dib.Format());
    switch (dib.BitCount()) {
    case 1: PaintRowsT<1>(dib, r, source, rop2, mask); break;
    case 4: PaintRowsT<4>(dib, r, source, rop2, mask); break;
    case 8: PaintRowsT<8>(dib, r, source, rop2, mask); break;
    case 16: PaintRowsT<16>(dib, r, source, rop2, mask); break;
    case 24: PaintRowsT<24>(dib, r, source, rop2, mask); break;
    default: PaintRowsT<32>(dib, r, source, rop2, mask); break;
    }
}

void PaintSpan(TDibSection& dib, int y, int x0, int x1, const TPaintSource& source, int rop2)
{
    // A run with x1 equal to x0 makes an empty rectangle, which PaintRows drops.
    PaintRows(dib, QRect(x0, y, x1 - x0, 1), source, rop2);
}

// Draws straight into the bitmap's rows. FillRegion, FillPath and DrawThinLines first cut the clip
// to Bounds(), because the row helpers below them do no range checks of their own. Colours are
// resolved anew in each call, against the bitmap's format and tables at that time. The bitmap is
// held by reference and must outlive the target.
class TRasterTarget final : public TRenderTarget {
public:
    TRasterTarget(TDibSection& dib, HPALETTE palette) : FDib(dib), FPalette(std::move(palette)) {}

    QRect Bounds() const override { return QRect(0, 0, FDib.Width(), FDib.Height()); }

    void FillRegion(const QRegion& region, const TFillPaint& paint, const QRegion& clip) override
    {
        // The rectangles of a QRegion do not overlap, so each pixel is combined once; a second
        // pass of R2_XORPEN would undo the first.
        const QRegion area = region.intersected(clip).intersected(Bounds());
        if (area.isEmpty())
            return;
        TPixelColors colors(FDib, FPalette);
        TPaintSource source(paint, colors);
        for (const QRect& r : area)
            PaintRows(FDib, r, source, paint.Rop2);
    }

    void FillPath(const QPainterPath& path, const TFillPaint& paint, const QRegion& clip) override
    {
        const QRegion area = clip.intersected(Bounds());
        if (area.isEmpty() || paint.Rop2 == R2_NOP)
            return;
        TPixelColors colors(FDib, FPalette);
        TPaintSource source(paint, colors);
        // Under a clip of one rectangle the runs go straight to the rows (from several
        // threads for a tall path: each row is its own); any other clip cuts the path's
        // pixel set first.
        if (area.rectCount() == 1) {
            // A strip's rows stay on one thread, so two runs of the same row never write at once.
            // That matters at 1 and 4 bits, where neighbouring pixels share a byte.
            ForEachPathRun(path, area.boundingRect(),
                           [&](int y, int x0, int x1) { PaintSpan(FDib, y, x0, x1, source, paint.Rop2); });
            return;
        }
        // PathPixels is limited by the bounding rectangle only, so the pixels in the gaps of a
        // clip of several rectangles still have to be cut away.
        for (const QRect& r : PathPixels(path, area.boundingRect()).intersected(area))
            PaintRows(FDib, r, source, paint.Rop2);
    }

    void DrawThinLines(const std::vector<QPoint>& points, const TLinePaint& paint, const QRegion& clip) override
    {
        const QRegion area = clip.intersected(Bounds());
        if (area.isEmpty() || paint.Rop2 == R2_NOP)
            return;
        TPixelColors colors(FDib, FPalette);
        // Both colours are converted once, before the walk, since the callback runs for every
        // pixel of the lines.
        const uint32_t fg = colors.ValueOf(paint.Color);
        const uint32_t bg = colors.ValueOf(paint.BkColor);
        const uint32_t mask = ValueMask(FDib.Format());
        const int bits = FDib.BitCount();
        const bool simpleClip = area.rectCount() == 1;
        const QRect box = area.boundingRect();
        RasterizeThinLines(points, paint.Dashes, box, [&](int x, int y, bool drawn) {
            // Pixels in the gaps of a dash pattern are painted in the background colour, and only
            // when the paint asks for an opaque background.
            if (!drawn && !paint.OpaqueBk)
                return;
            // For a clip of one rectangle its box is the whole clip and a cheap test will do;
            // otherwise the region itself must be asked. Either way no pixel outside the bitmap is
            // addressed.
            if (simpleClip ? !box.contains(x, y) : !area.contains(QPoint(x, y)))
                return;
            uint8_t* row = FDib.ScanLine(y);
            WriteValue(row, bits, x, ApplyRop2(paint.Rop2, drawn ? fg : bg, ReadValue(row, bits, x)) & mask);
        });
    }

    void FillText(const QPainterPath& glyphs, TColor color, bool antialias, const QRegion& clip) override
    {
        // Blending needs a whole byte for each colour channel, which only 24 and 32 bits offer
        // here. At other depths, or without antialiasing, glyphs are filled as a path of whole
        // pixels, with the other paint settings at their defaults.
        if (!antialias || (FDib.BitCount() != 24 && FDib.BitCount() != 32)) {
            TFillPaint paint;
            paint.Color = color;
            FillPath(glyphs, paint, clip);
            return;
        }
        std::optional<QImage> mask = Coverage(glyphs, clip);
        if (!mask)
            return;
        TPixelColors colors(FDib, FPalette);
        const uint32_t c = colors.ValueOf(color);
        const int bytes = FDib.BitCount() / 8;
        // Coverage stores the mask's place in the bitmap as the image's offset, which lines up
        // mask column 0 with the row pointer below.
        const QPoint origin = mask->offset();
        const int width = mask->width();
        for (int my = 0; my < mask->height(); ++my) {
            const auto* m = reinterpret_cast<const uint32_t*>(mask->constScanLine(my));
            uint8_t* row = FDib.ScanLine(origin.y() + my) + origin.x() * bytes;
            for (int mx = 0; mx < width;) {
                // Uncovered pixels, most of a glyph's box, are passed two at a time.
                if (mx + 2 <= width) {
                    uint64_t pair;
                    // Copied rather than read through a 64-bit pointer, as m + mx is only sure to
                    // be aligned for 32 bits.
                    std::memcpy(&pair, m + mx, sizeof pair);
                    if (pair == (uint64_t(CoverageMaskBlack) << 32 | CoverageMaskBlack)) {
                        mx += 2;
                        continue;
                    }
                }
                const int a = MaskCoverage(m[mx]);
                // The mask's margin can reach past the clip and even past the bitmap's edge. Its
                // pixels there stay black, so this test is what keeps them from being written.
                if (a != 0) {
                    uint8_t* p = row + mx * bytes;
                    // Byte k of the value is channel k in memory: blue, green, red. The fourth
                    // byte of a 32-bit pixel is left alone.
                    for (int k = 0; k < 3; ++k) {
                        const int s = static_cast<int>((c >> (8 * k)) & 0xFF);
                        p[k] = static_cast<uint8_t>(p[k] + ((s - p[k]) * a + 127) / 255);
                    }
                }
                ++mx;
            }
        }
    }

    void StretchBlt(const QRect& destRect, const TDibSection& source, const QRect& srcRect, const TBltParams& params,
                    const QRegion& clip) override
    {
        // The clip is handed on as given, without being cut to Bounds() here.
        StretchBltDib(FDib, destRect, source, srcRect, params, clip, FPalette);
    }

    TColor GetPixel(int x, int y) const override
    {
        if (!Bounds().contains(x, y))
            return static_cast<TColor>(0xFFFFFFFF); // CLR_INVALID
        TPixelColors colors(FDib, FPalette);
        // The stored value becomes a blue-green-red pixel, through the colour table on indexed
        // formats, and is then taken apart into RGB order.
        const uint32_t p = colors.PixelOfValue(ReadValue(FDib.ScanLine(y), FDib.BitCount(), x));
        return RGB(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
    }

    void SetPixel(int x, int y, TColor color, const QRegion& clip) override
    {
        // Both tests are needed, since a clip may reach beyond the bitmap. What passes is stored
        // directly, with no raster operation.
        if (!Bounds().contains(x, y) || !clip.contains(QPoint(x, y)))
            return;
        TPixelColors colors(FDib, FPalette);
        WriteValue(FDib.ScanLine(y), FDib.BitCount(), x, colors.ValueOf(color));
    }

private:
    // An anti-aliased coverage mask of the path over the part of the bitmap it can
    // touch, positioned by its offset; none when nothing is covered.
    std::optional<QImage> Coverage(const QPainterPath& path, const QRegion& clip) const
    {
        const QRegion area = clip.intersected(Bounds());
        if (area.isEmpty())
            return std::nullopt;
        // The rasteriser cuts the path at the mask's edges, which changes the coverage
        // of the pixels along them: a margin round the clip keeps those pixels unused, so
        // that every pixel gets the coverage of the whole path, wherever the clip lies.
        constexpr int margin = 2;
        // The widened limit sets the mask's size only. For a clip covering columns 10 to 19, the
        // mask may span columns 8 to 21.
        const QRect box = ShapeBox(path, area.boundingRect().adjusted(-margin, -margin, margin, margin));
        if (box.isEmpty())
            return std::nullopt;
        QImage mask(box.size(), QImage::Format_RGB32);
        // Clipped to the area without the margin, so the margin's pixels stay at zero coverage.
        FillCoverage(mask, path, box.topLeft(), true, &area);
        mask.setOffset(box.topLeft());
        return mask;
    }

    TDibSection& FDib;
    HPALETTE FPalette;
};

} // namespace

// The target keeps a reference to the bitmap, which the caller must keep alive as long as the
// target, and its own copy of the palette handle.
std::unique_ptr<TRenderTarget> CreateRasterTarget(TDibSection& dib, const HPALETTE& palette)
{
    return std::make_unique<TRasterTarget>(dib, palette);
}

} // namespace vcl

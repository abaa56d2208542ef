// The painter target: drawing through QPainter on widgets, printers and other paint
// devices. Raster operations map to Qt's raster composition modes where the paint
// engine has them; elsewhere (PDF, printers) the operations that masked drawing uses
// are emulated for opaque backgrounds and the others paint as copies.

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/PagePixels.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/PixelFill.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RenderTarget.h"
#include "platform/graphics/ThinLines.h"

#include <QPaintEngine>
#include <QPainter>

#include <optional>

namespace vcl {

namespace {

// Palette references are looked up in the default palette: PALETTEINDEX(13) gives pure red, and an
// index past the end gives black.
QColor QColorOfRef(TColor color)
{
    if (IsPaletteIndex(color)) {
        const auto& entries = DefaultPaletteEntries();
        const size_t index = static_cast<uint32_t>(color) & 0xFFFF;
        const TPaletteEntry e = index < entries.size() ? entries[index] : TPaletteEntry{};
        return QColor(e.peRed, e.peGreen, e.peBlue);
    }
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The pen is Qt's source and the screen its destination, so R2_MASKPENNOT, pen and not screen,
// becomes SourceAndNotDestination. R2_COPYPEN gets SourceOver rather than a raster operation, so
// that it also works on engines without those. No value means that there is nothing to draw.
std::optional<QPainter::CompositionMode> ModeOfRop2(int rop2)
{
    switch (rop2) {
    case R2_COPYPEN: return QPainter::CompositionMode_SourceOver;
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    default: return std::nullopt; // R2_NOP
    }
}

// The ROP3s that combine only source and destination, as raster composition modes.
std::optional<QPainter::CompositionMode> ModeOfRop3(uint8_t table)
{
    // A table's bit number is made of pattern (4), source (2) and destination (1), so one that
    // ignores the pattern has two equal halves. 0x88 has bits 3 and 7 set, those where source and
    // destination are both 1, hence an AND.
    switch (table) {
    case 0xCC: return QPainter::CompositionMode_SourceOver;
    case 0x88: return QPainter::RasterOp_SourceAndDestination;
    case 0xEE: return QPainter::RasterOp_SourceOrDestination;
    case 0x66: return QPainter::RasterOp_SourceXorDestination;
    case 0x33: return QPainter::RasterOp_NotSource;
    case 0xBB: return QPainter::RasterOp_NotSourceOrDestination;
    case 0x44: return QPainter::RasterOp_SourceAndNotDestination;
    case 0x11: return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0x55: return QPainter::RasterOp_NotDestination;
    default: return std::nullopt;
    }
}

// Pixels gathered into horizontal or vertical runs of neighbours.
class TPixelRuns {
public:
    // Extends the open run when the pixel touches either end of it, else closes that run and
    // starts another. The second pixel fixes the direction: (5, 5), (6, 5) and (7, 5) become one
    // run 3 wide, and (7, 6) then starts a new one.
    void Add(int x, int y)
    {
        if (FOpen) {
            const QRect& r = FRun;
            const bool row = r.height() == 1 && y == r.top() && (x == r.left() - 1 || x == r.right() + 1);
            const bool column = r.width() == 1 && x == r.left() && (y == r.top() - 1 || y == r.bottom() + 1);
            if (row || column) {
                FRun = FRun.united(QRect(x, y, 1, 1));
                return;
            }
            FRuns.push_back(FRun);
        }
        FRun = QRect(x, y, 1, 1);
        FOpen = true;
    }
    // Closes the last run, which Add keeps open for a further neighbour; without this call it
    // would be lost. The list returned belongs to this object.
    const std::vector<QRect>& Finish()
    {
        if (FOpen)
            FRuns.push_back(FRun);
        FOpen = false;
        return FRuns;
    }

private:
    std::vector<QRect> FRuns;
    QRect FRun;
    bool FOpen = false;
};

class TPainterTarget final : public TRenderTarget {
public:
    TPainterTarget(QPainter& painter, QSize size) : FPainter(painter), FSize(size) {}

    QRect Bounds() const override { return QRect(QPoint(0, 0), FSize); }

    void FillPath(const QPainterPath& path, const TFillPaint& paint, const QRegion& clip) override
    {
        // Begin has saved nothing when it returns false, so leaving without a restore keeps the
        // painter's state stack balanced.
        if (!Begin(paint.Rop2, clip))
            return;
        // Without antialiasing a pixel is either wholly filled or untouched, as operations on
        // pixel bits need.
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        FPainter.fillPath(path, BrushOf(paint));
        FPainter.restore();
    }

    void FillRegion(const QRegion& region, const TFillPaint& paint, const QRegion& clip) override
    {
        // The direct write is tried first; whatever it declines (hatches, patterns, other raster
        // operations, painters not on a suitable image) goes through the path fill.
        if (FillSolidIntoImage(region, paint, clip))
            return;
        QPainterPath path;
        path.addRegion(region);
        FillPath(path, paint, clip);
    }

    // The pixels of the bitmap targets' rasteriser, so that a line looks the same on every
    // device (Qt's own one-pixel lines leave out other end pixels), painted as runs.
    void DrawThinLines(const std::vector<QPoint>& points, const TLinePaint& paint, const QRegion& clip) override
    {
        if (points.size() < 2 || !Begin(paint.Rop2, clip))
            return;
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        const QColor fg = QColorOfRef(paint.Color), bg = QColorOfRef(paint.BkColor);
        TPixelRuns drawnRuns, gapRuns;
        // Gaps are gathered only for an opaque background; otherwise what lies under them keeps
        // showing.
        RasterizeThinLines(points, paint.Dashes, Bounds(), [&](int x, int y, bool drawn) {
            if (drawn)
                drawnRuns.Add(x, y);
            else if (paint.OpaqueBk)
                gapRuns.Add(x, y);
        });
        // Gaps go first, so that a pixel reported both as gap and as drawn ends up in the line
        // colour when copying.
        for (const QRect& run : gapRuns.Finish())
            FPainter.fillRect(run, bg);
        for (const QRect& run : drawnRuns.Finish())
            FPainter.fillRect(run, fg);
        FPainter.restore();
    }

    // Copy mode uses SourceOver, which blends the partly covered edge pixels of antialiased glyphs
    // and needs no raster operations from the engine.
    void FillText(const QPainterPath& glyphs, TColor color, bool antialias, const QRegion& clip) override
    {
        if (!Begin(R2_COPYPEN, clip))
            return;
        FPainter.setRenderHint(QPainter::Antialiasing, antialias);
        FPainter.fillPath(glyphs, QColorOfRef(color));
        FPainter.restore();
    }

    // Operations without a source become fills. For the others the source is cut and recoloured,
    // flipped, adapted if the engine lacks raster operations, and at last scaled by drawImage. The
    // order matters: EmulatedSource relies on the transparent pixels that SourceImage has marked.
    void StretchBlt(const QRect& destRect, const TDibSection& source, const QRect& srcRect, const TBltParams& params,
                    const QRegion& clip) override
    {
        const uint8_t table = Rop3Table(params.Rop);
        if (!Rop3UsesSource(params.Rop)) {
            FillWithoutSource(destRect, table, params, clip);
            return;
        }
        const QRect src = srcRect.normalized().intersected(QRect(0, 0, source.Width(), source.Height()));
        if (src.isEmpty() || destRect.width() == 0 || destRect.height() == 0)
            return;
        QImage image = SourceImage(source, src, params);
        // A negative size means mirrored, and two mirrorings cancel out, so an axis is flipped
        // only where the signs of destination and source differ.
        if ((destRect.width() < 0) != (srcRect.width() < 0) || (destRect.height() < 0) != (srcRect.height() < 0))
            image = image.mirrored((destRect.width() < 0) != (srcRect.width() < 0),
                                   (destRect.height() < 0) != (srcRect.height() < 0));
        // Makes the signed size positive: left 20 with width -10 becomes left 10 with width 10.
        const QRect target = QRect(destRect.left() + std::min(destRect.width(), 0),
                                   destRect.top() + std::min(destRect.height(), 0), std::abs(destRect.width()),
                                   std::abs(destRect.height()));
        std::optional<QPainter::CompositionMode> mode = ModeOfRop3(table);
        // The emulated image already holds the result in its opaque pixels, so a plain SourceOver
        // puts it down. 0xCC is a copy anyway and needs none of this.
        if (!RasterOps() && table != 0xCC) {
            image = EmulatedSource(image, table);
            mode = QPainter::CompositionMode_SourceOver;
        }
        // Tables that ModeOfRop3 does not know, such as those that also mix in the brush, are
        // painted as copies.
        if (!mode)
            mode = QPainter::CompositionMode_SourceOver;
        FPainter.save();
        FPainter.setClipRegion(clip);
        FPainter.setCompositionMode(*mode);
        // Smoothing blends neighbouring pixels into colours the source does not have, so it is
        // kept to HALFTONE.
        FPainter.setRenderHint(QPainter::SmoothPixmapTransform, params.StretchMode == HALFTONE);
        FPainter.drawImage(target, image);
        FPainter.restore();
    }

    // Nothing is read back from the painter: the answer is the value of CLR_INVALID for each
    // position.
    TColor GetPixel(int, int) const override { return static_cast<TColor>(0xFFFFFFFF); }

    void SetPixel(int x, int y, TColor color, const QRegion& clip) override
    {
        if (!Begin(R2_COPYPEN, clip))
            return;
        FPainter.fillRect(QRect(x, y, 1, 1), QColorOfRef(color));
        FPainter.restore();
    }

private:
    // A solid copy onto the 32-bit image of a raster painter at a whole-pixel shift: the
    // rows written straight into its pixels, as Qt's fill of the region would set them.
    bool FillSolidIntoImage(const QRegion& region, const TFillPaint& paint, const QRegion& clip)
    {
        // Only a solid copy depends neither on the old pixels nor on the position, so that one
        // value can be written throughout. False leaves the pixels untouched for FillRegion to
        // paint the general way.
        if (paint.Kind != TFillPaint::TKind::Solid || paint.Rop2 != R2_COPYPEN)
            return false;
        QPoint shift;
        QImage* image = ShiftedImageOf(FPainter, shift);
        if (!image)
            return false;
        // Region and clip share the painter's coordinates, so they are intersected before the
        // shift; the image's bounds apply after it and keep the raw writes below inside the
        // buffer. With a shift of (10, 0), a region starting at x = 5 is written from x = 15.
        QRegion area = region.intersected(clip).translated(shift).intersected(image->rect());
        const QRegion system = FPainter.paintEngine()->systemClip();
        // The system clip is in device coordinates already, hence no shift. An empty one means
        // that no such clip is set, not that nothing is visible.
        if (!system.isEmpty())
            area = area.intersected(system);
        // The colour is opaque, so the same value serves the plain, the straight alpha and the
        // premultiplied formats.
        const uint32_t pixel = QColorOfRef(paint.Color).rgba();
        uint8_t* top = image->bits();
        const qsizetype stride = image->bytesPerLine();
        // The row offset is in bytes and is added before the cast; r.left() counts 32-bit pixels
        // and is added after it.
        for (const QRect& r : area)
            for (int y = r.top(); y <= r.bottom(); ++y)
                FillPixels32(reinterpret_cast<uint32_t*>(top + y * stride) + r.left(), r.width(), pixel);
        return true;
    }

    bool RasterOps() const
    {
        // An inactive painter has no engine, which counts as having no raster operations.
        return FPainter.paintEngine() && FPainter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    }

    // Saves the painter and sets clip and composition; false (nothing saved) when the
    // operation leaves the target unchanged.
    bool Begin(int rop2, const QRegion& clip)
    {
        std::optional<QPainter::CompositionMode> mode = ModeOfRop2(rop2);
        if (!mode)
            return false;
        if (!RasterOps() && *mode != QPainter::CompositionMode_SourceOver) {
            // These three invert screen bits, and drawing them a second time restores the screen.
            // A copy would leave a lasting mark instead, so nothing is drawn.
            if (rop2 == R2_NOT || rop2 == R2_XORPEN || rop2 == R2_NOTXORPEN)
                return false;
            mode = QPainter::CompositionMode_SourceOver;
        }
        // Saved before clip and mode change, so that the restore each caller owes after a true
        // result undoes both.
        FPainter.save();
        FPainter.setClipRegion(clip);
        FPainter.setCompositionMode(*mode);
        return true;
    }

    QBrush BrushOf(const TFillPaint& paint) const
    {
        switch (paint.Kind) {
        case TFillPaint::TKind::Solid:
            return QBrush(QColorOfRef(paint.Color));
        case TFillPaint::TKind::Hatch: {
            QImage tile(8, 8, QImage::Format_ARGB32);
            const uint8_t* bits = HatchPattern(paint.Hatch);
            const QRgb fg = QColorOfRef(paint.Color).rgb();
            // rgb() has full alpha, so only the transparent background gets alpha 0, where a
            // SourceOver fill leaves the target as it is.
            const QRgb bg = paint.OpaqueBk ? QColorOfRef(paint.BkColor).rgb() : qRgba(0, 0, 0, 0);
            // The high bit is the leftmost column: a row byte of 0x81 sets columns 0 and 7.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    tile.setPixel(x, y, (bits[y] & (0x80 >> x)) ? fg : bg);
            QBrush brush(tile);
            // Anchors the tile at the brush origin, so that separate fills line up: with an origin
            // x of 3, tile column 0 falls on x = 3, 11, 19.
            brush.setTransform(QTransform::fromTranslate(paint.Origin.x(), paint.Origin.y()));
            return brush;
        }
        case TFillPaint::TKind::Pattern: {
            QBrush brush(ImageOfDib(paint.Pattern).convertToFormat(QImage::Format_RGB32));
            brush.setTransform(QTransform::fromTranslate(paint.Origin.x(), paint.Origin.y()));
            return brush;
        }
        }
        return QBrush();
    }

    // Without a source the table only combines brush and screen, which a pen operation can
    // express: 0x5A is brush XOR screen. 0xAA, the screen itself, ends as R2_NOP, which Begin
    // turns down.
    void FillWithoutSource(const QRect& destRect, uint8_t table, const TBltParams& params, const QRegion& clip)
    {
        TFillPaint paint = params.Brush;
        switch (table) {
        case 0xF0: paint.Rop2 = R2_COPYPEN; break;
        case 0x5A: paint.Rop2 = R2_XORPEN; break;
        case 0x55: paint.Rop2 = R2_NOT; break;
        case 0x00: paint.Rop2 = R2_BLACK; break;
        case 0xFF: paint.Rop2 = R2_WHITE; break;
        case 0x0F: paint.Rop2 = R2_NOTCOPYPEN; break;
        case 0xA5: paint.Rop2 = R2_NOTXORPEN; break;
        default: paint.Rop2 = R2_NOP; break;
        }
        FillRegion(QRegion(destRect.normalized()), paint, clip);
    }

    static QImage SourceImage(const TDibSection& source, const QRect& src, const TBltParams& params)
    {
        QImage image;
        if (source.Format() == TPixelFormat::pf1bit && source.IsDevice()) {
            // Wraps the source's bits without copying them. Clear bits select entry 0, the text
            // colour, and set bits entry 1, the background.
            image = QImage(source.Bits(), source.Width(), source.Height(), source.Stride(), QImage::Format_Mono);
            image.setColorTable({QColorOfRef(params.DestTextColor).rgb(), QColorOfRef(params.DestBkColor).rgb()});
        } else {
            image = BorrowedImageOf(source);
        }
        // A whole source in another format converts straight into a copy of its own: a band
        // stretched onto a printer is then held once more, not twice.
        if (src != image.rect() || image.format() == QImage::Format_ARGB32)
            image = image.copy(src);
        // An image that is ARGB32 already passes through unconverted and would still share the
        // source's pixels, which is why it is copied beforehand.
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (params.TransparentColor != clNone) {
            // Alpha is masked off on both sides so that only the colour is compared. A match
            // becomes 0, fully transparent, which EmulatedSource then skips.
            const QRgb key = QColorOfRef(params.TransparentColor).rgb() & 0xFFFFFF;
            for (int y = 0; y < image.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((row[x] & 0xFFFFFF) == key)
                        row[x] = 0;
            }
        }
        return image;
    }

    // For devices without raster operations: the pixels that the operation changes on
    // a white background, with the others left transparent.
    static QImage EmulatedSource(const QImage& source, uint8_t table)
    {
        // Shares the pixels at first; the non-const scanLine detaches the copy, so the caller's
        // image stays unchanged.
        QImage image = source;
        for (int y = 0; y < image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Keyed-out pixels hold 0, which the operation would take for black: under 0x88
                // they would turn into opaque black.
                if (qAlpha(row[x]) == 0)
                    continue;
                const uint32_t s = row[x] & 0xFFFFFF;
                // The real destination is unknown here, so the operation is tried on white and on
                // black. Under 0x88 a white source leaves both as they were and becomes
                // transparent; a black source turns both black and is painted black.
                const uint32_t onWhite = ApplyRop3(table, 0, s, 0xFFFFFF) & 0xFFFFFF;
                const uint32_t onBlack = ApplyRop3(table, 0, s, 0) & 0xFFFFFF;
                // Pixels that keep the destination (white stays white, black stays black) are left out.
                row[x] = (onWhite == 0xFFFFFF && onBlack == 0) ? 0 : (0xFF000000u | onWhite);
            }
        }
        return image;
    }

    QPainter& FPainter;
    QSize FSize;
};

} // namespace

// The target keeps a reference to the painter, which must therefore outlive it.
std::unique_ptr<TRenderTarget> CreatePainterTarget(QPainter& painter, QSize size)
{
    return std::make_unique<TPainterTarget>(painter, size);
}

} // namespace vcl

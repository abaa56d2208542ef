/*
 * Resolves a fill paint into target pixel values up front, so that At needs only a lookup by
 * position relative to the brush origin. The paint is held by reference and must outlive the
 * object.
 */
#include "platform/graphics/PaintSource.h"

#include "platform/graphics/GdiObjects.h"

namespace vcl {

TPaintSource::TPaintSource(const TFillPaint& paint, TPixelColors& colors) : FPaint(paint)
{
    FForeground = colors.ValueOf(paint.Color);
    FBackground = colors.ValueOf(paint.BkColor);
    if (paint.Kind == TFillPaint::TKind::Hatch)
        FHatch = HatchPattern(paint.Hatch);
    // With a null or empty pattern the tile stays empty, and Solid and At fall back to the
    // foreground.
    if (paint.Kind == TFillPaint::TKind::Pattern && paint.Pattern && paint.Pattern->Width() > 0 &&
        paint.Pattern->Height() > 0) {
        const TDibSection& tile = *paint.Pattern;
        FTileWidth = tile.Width();
        FTileHeight = tile.Height();
        FTile.resize(static_cast<size_t>(FTileWidth) * FTileHeight);
        const bool mono = tile.Format() == TPixelFormat::pf1bit && tile.IsDevice();
        const uint32_t text = colors.ValueOf(paint.TextColor);
        std::vector<uint32_t> row(static_cast<size_t>(FTileWidth));
        for (int y = 0; y < FTileHeight; ++y) {
            DecodeScanLine(tile.ScanLine(y), tile.Format(), tile.ColorTable(), row.data(), FTileWidth);
            for (int x = 0; x < FTileWidth; ++x) {
                uint32_t v;
                // A 1-bit device tile takes its colours from the paint: clear bits become the text
                // colour, set bits the background.
                if (mono)
                    v = IndexAt(tile.ScanLine(y), 1, x) ? FBackground : text;
                else
                    v = colors.ValueOfPixel(row[static_cast<size_t>(x)]);
                FTile[static_cast<size_t>(y) * FTileWidth + x] = v;
            }
        }
    }
}

} // namespace vcl

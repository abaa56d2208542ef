#pragma once
// The pixel values a fill paint puts at each pixel of a bitmap: its colour, its hatch
// on the background, or its pattern tiled from the brush origin.

#include "platform/graphics/RasterPixels.h"
#include "platform/graphics/RenderTarget.h"

#include <vector>

namespace vcl {

// What a paint puts at each pixel, as pixel values of the target.
class TPaintSource {
public:
    TPaintSource(const TFillPaint& paint, TPixelColors& colors);

    bool Solid() const { return FPaint.Kind == TFillPaint::TKind::Solid || (!FHatch && FTile.empty()); }
    uint32_t Foreground() const { return FForeground; }

    // The value at (x, y); false where a transparent hatch background leaves the pixel.
    bool At(int x, int y, uint32_t& value) const
    {
        if (FHatch) {
            const int row = (y - FPaint.Origin.y()) & 7;
            const int col = (x - FPaint.Origin.x()) & 7;
            if (FHatch[row] & (0x80 >> col)) {
                value = FForeground;
                return true;
            }
            value = FBackground;
            return FPaint.OpaqueBk;
        }
        if (!FTile.empty()) {
            int tx = (x - FPaint.Origin.x()) % FTileWidth;
            int ty = (y - FPaint.Origin.y()) % FTileHeight;
            if (tx < 0)
                tx += FTileWidth;
            if (ty < 0)
                ty += FTileHeight;
            value = FTile[static_cast<size_t>(ty) * FTileWidth + tx];
            return true;
        }
        value = FForeground;
        return true;
    }

private:
    const TFillPaint& FPaint;
    uint32_t FForeground = 0;
    uint32_t FBackground = 0;
    const uint8_t* FHatch = nullptr;
    std::vector<uint32_t> FTile;
    int FTileWidth = 0;
    int FTileHeight = 0;
};

} // namespace vcl

#pragma once
// Pixel values of bitmap rows and the colours they stand for: a pixel value is a
// palette index (indexed formats) or the packed bits of the pixel (blue in the low
// bits), so that raster operations work on values as GDI works on pixel bits.

#include "platform/graphics/DibSection.h"
#include "platform/graphics/Palette.h"

#include <cstdint>
#include <memory>

namespace vcl {

// The bits a raster operation may change in a value of that format.
uint32_t ValueMask(TPixelFormat format);

inline uint32_t ReadValue(const uint8_t* row, int bitsPerPixel, int x)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        return static_cast<uint32_t>(IndexAt(row, bitsPerPixel, x));
    case 16:
        return static_cast<uint32_t>(row[2 * x] | (row[2 * x + 1] << 8));
    case 24:
        return static_cast<uint32_t>(row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16));
    default: {
        const uint8_t* p = row + 4 * x;
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
    }
    }
}

inline void WriteValue(uint8_t* row, int bitsPerPixel, int x, uint32_t v)
{
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
        SetIndexAt(row, bitsPerPixel, x, static_cast<int>(v));
        break;
    case 16:
        row[2 * x] = static_cast<uint8_t>(v);
        row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        break;
    case 24:
        row[3 * x] = static_cast<uint8_t>(v);
        row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
        break;
    default: {
        uint8_t* p = row + 4 * x;
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
    }
}

// Turns colours into pixel values of one bitmap and back.
class TPixelColors {
public:
    // Palette resolves PALETTEINDEX colours on bitmaps without a colour table (the
    // default palette's colours when null).
    TPixelColors(const TDibSection& dib, const HPALETTE& palette);

    TPixelFormat Format() const { return FFormat; }
    // The value of a COLORREF (RGB, PALETTEINDEX or PALETTERGB).
    uint32_t ValueOf(TColor color);
    // The value of a blue-green-red-x pixel.
    uint32_t ValueOfPixel(uint32_t bgrx);
    // The colour of a value as a blue-green-red-x pixel.
    uint32_t PixelOfValue(uint32_t value) const;

private:
    TPixelFormat FFormat;
    const TColorTable& FTable;
    HPALETTE FPalette;
    std::unique_ptr<TPaletteMatcher> FMatcher;
};

} // namespace vcl

/*
 * Turns colours into the pixel values of one bitmap format and back, and gives the mask that keeps
 * raster results within the format's bits. A COLORREF is first brought to blue-green-red order or
 * looked up in a palette, then packed or matched by ValueOfPixel; PixelOfValue goes the other way.
 * The palette matcher is the one piece of state that changes after construction.
 */
#include "platform/graphics/RasterPixels.h"

namespace vcl {

uint32_t ValueMask(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: return 0x1;
    case TPixelFormat::pf4bit: return 0xF;
    case TPixelFormat::pf8bit: return 0xFF;
    case TPixelFormat::pf15bit: return 0x7FFF;
    case TPixelFormat::pf16bit: return 0xFFFF;
    case TPixelFormat::pf24bit: return 0xFFFFFF;
    // With 32 bits the fourth byte is open to raster operations too: R2_NOT of 0 gives 0xFFFFFFFF.
    default: return 0xFFFFFFFF;
    }
}

// The colour table is held by reference, so the bitmap must outlive this object.
TPixelColors::TPixelColors(const TDibSection& dib, const HPALETTE& palette)
    : FFormat(dib.Format()), FTable(dib.ColorTable()), FPalette(palette)
{
}

uint32_t TPixelColors::ValueOfPixel(uint32_t bgrx)
{
    switch (FFormat) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
        // Built at the first colour that needs matching and then kept, so direct-colour bitmaps
        // never pay for it.
        if (!FMatcher)
            FMatcher = std::make_unique<TPaletteMatcher>(FTable);
        return FMatcher->Nearest(static_cast<uint8_t>(bgrx >> 16), static_cast<uint8_t>(bgrx >> 8),
                                 static_cast<uint8_t>(bgrx));
    case TPixelFormat::pf15bit: return Pack555(bgrx);
    case TPixelFormat::pf16bit: return Pack565(bgrx);
    case TPixelFormat::pf24bit: return bgrx & 0xFFFFFF;
    default: return bgrx & 0xFFFFFF; // drawing leaves the fourth byte 0
    }
}

uint32_t TPixelColors::ValueOf(TColor color)
{
    const uint32_t c = static_cast<uint32_t>(color);
    if (IsPaletteIndex(color)) {
        const uint32_t index = c & 0xFFFF;
        // The index is itself the pixel value here, cut to the format's bits: index 18 on a 4-bit
        // bitmap becomes 2.
        if (IsIndexedFormat(FFormat))
            return index & ValueMask(FFormat);
        const std::vector<TPaletteEntry>& entries = FPalette ? FPalette->Entries : DefaultPaletteEntries();
        const TPaletteEntry e = index < entries.size() ? entries[index] : TPaletteEntry{};
        return ValueOfPixel(e.peBlue | (e.peGreen << 8) | (e.peRed << 16));
    }
    // Swaps red and blue, since a COLORREF has red in its low byte: 0x112233 becomes 0x332211.
    return ValueOfPixel(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}

uint32_t TPixelColors::PixelOfValue(uint32_t value) const
{
    switch (FFormat) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit: {
        // A short colour table may not cover every value the bits can hold; those past its end
        // read as black.
        if (value >= FTable.size())
            return 0;
        const TRGBQuad& q = FTable[value];
        return q.rgbBlue | (q.rgbGreen << 8) | (q.rgbRed << 16);
    }
    case TPixelFormat::pf15bit: return Unpack555(static_cast<uint16_t>(value));
    case TPixelFormat::pf16bit: return Unpack565(static_cast<uint16_t>(value));
    default: return value & 0xFFFFFF;
    }
}

} // namespace vcl

#pragma once
// Logical palettes: a shared list of colour entries with GDI's palette routines, and
// the colour references that name a palette entry instead of a colour.

#include "platform/graphics/PixelFormat.h"

#include <memory>
#include <vector>

namespace vcl {

struct TPaletteEntry {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;

    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// A palette object; palettes are shared by handle and freed with their last handle.
class TPaletteObject {
public:
    explicit TPaletteObject(std::vector<TPaletteEntry> entries) : Entries(std::move(entries)) {}
    std::vector<TPaletteEntry> Entries;
};
using HPALETTE = std::shared_ptr<TPaletteObject>;

// COLORREF forms: PALETTEINDEX selects an entry of the target's palette or colour
// table; PALETTERGB asks for the nearest entry of that colour.
constexpr TColor PALETTEINDEX(uint16_t index) { return static_cast<TColor>(0x01000000 | index); }
constexpr TColor PALETTERGB(uint8_t r, uint8_t g, uint8_t b) { return 0x02000000 | RGB(r, g, b); }
constexpr bool IsPaletteIndex(TColor c) { return (static_cast<uint32_t>(c) >> 24) == 0x01; }

// Null for an empty list or more than 65535 entries.
HPALETTE CreatePalette(const std::vector<TPaletteEntry>& entries);
// Our halftone palette: the 20 static colours of the default palette, a 6 x 6 x 6
// colour cube and 20 greys, 256 entries.
HPALETTE CreateHalftonePalette();
// An independent copy (null for null).
HPALETTE CopyPalette(const HPALETTE& palette);
// The 20 static colours of the stock default palette, in their order.
const std::vector<TPaletteEntry>& DefaultPaletteEntries();

int GetPaletteEntryCount(const HPALETTE& palette);
// Copies up to Count entries starting at Start; the number copied.
int GetPaletteEntries(const HPALETTE& palette, int start, int count, TPaletteEntry* entries);
int SetPaletteEntries(const HPALETTE& palette, int start, int count, const TPaletteEntry* entries);
// New entries are black with flags 0.
bool ResizePalette(const HPALETTE& palette, int count);
// The nearest entry of the colour (PALETTEINDEX and PALETTERGB forms are taken as
// their colour); -1 (CLR_INVALID) for a null palette.
int GetNearestPaletteIndex(const HPALETTE& palette, TColor color);

// Conversions between palettes and DIB colour tables (reserved byte and flags 0).
TColorTable ColorTableOfPalette(const HPALETTE& palette);
HPALETTE PaletteOfColorTable(const TColorTable& table);

} // namespace vcl

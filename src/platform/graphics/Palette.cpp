/*
 * Creates, copies, edits and searches colour lists held by shared handles, and converts them to
 * and from DIB colour tables. New lists from the halftone and colour table routines go through
 * CreatePalette and its size check. Edits change the shared object, so each holder of the handle
 * sees them, while CopyPalette gives a separate list. A null handle counts as a palette of size 0.
 */
#include "platform/graphics/Palette.h"

#include <algorithm>

namespace vcl {

HPALETTE CreatePalette(const std::vector<TPaletteEntry>& entries)
{
    if (entries.empty() || entries.size() > 65535)
        return nullptr;
    return std::make_shared<TPaletteObject>(entries);
}

const std::vector<TPaletteEntry>& DefaultPaletteEntries()
{
    static const std::vector<TPaletteEntry> entries{
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return entries;
}

HPALETTE CreateHalftonePalette()
{
    std::vector<TPaletteEntry> entries = DefaultPaletteEntries();
    // The channel steps are 0, 51, 102, 153, 204 and 255, with blue varying fastest.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                entries.push_back({static_cast<uint8_t>(r * 51), static_cast<uint8_t>(g * 51),
                                   static_cast<uint8_t>(b * 51), 0});
    // The greys run from 12 (255 / 21 rounded down) to 242 (5100 / 21); black and white are left
    // out, being in the list already.
    for (int i = 1; i <= 20; ++i) {
        const auto v = static_cast<uint8_t>(i * 255 / 21);
        entries.push_back({v, v, v, 0});
    }
    return CreatePalette(entries);
}

HPALETTE CopyPalette(const HPALETTE& palette)
{
    return palette ? std::make_shared<TPaletteObject>(palette->Entries) : nullptr;
}

int GetPaletteEntryCount(const HPALETTE& palette)
{
    return palette ? static_cast<int>(palette->Entries.size()) : 0;
}

int GetPaletteEntries(const HPALETTE& palette, int start, int count, TPaletteEntry* entries)
{
    const int size = GetPaletteEntryCount(palette);
    if (start < 0 || count < 0 || start >= size)
        return 0;
    // Cut to what is left: 5 entries from 18 on in a palette of 20 copy only 2.
    const int n = std::min(count, size - start);
    std::copy_n(palette->Entries.begin() + start, n, entries);
    return n;
}

int SetPaletteEntries(const HPALETTE& palette, int start, int count, const TPaletteEntry* entries)
{
    const int size = GetPaletteEntryCount(palette);
    if (start < 0 || count < 0 || start >= size)
        return 0;
    const int n = std::min(count, size - start);
    // Writing past the end does not enlarge the palette; ResizePalette has to make room first.
    std::copy_n(entries, n, palette->Entries.begin() + start);
    return n;
}

bool ResizePalette(const HPALETTE& palette, int count)
{
    if (!palette || count <= 0 || count > 65535)
        return false;
    palette->Entries.resize(static_cast<size_t>(count));
    return true;
}

int GetNearestPaletteIndex(const HPALETTE& palette, TColor color)
{
    if (!palette || palette->Entries.empty())
        return -1;
    int best = 0;
    // Above the largest possible distance, 3 x 255 x 255 = 195075, so the first entry is always
    // taken as a start.
    int bestDistance = 1 << 30;
    for (size_t i = 0; i < palette->Entries.size(); ++i) {
        const TPaletteEntry& e = palette->Entries[i];
        const int dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color), db = e.peBlue - GetBValue(color);
        const int d = dr * dr + dg * dg + db * db;
        // Strictly less, so that among equally near entries the lowest index wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

TColorTable ColorTableOfPalette(const HPALETTE& palette)
{
    TColorTable table;
    if (!palette)
        return table;
    table.reserve(palette->Entries.size());
    for (const TPaletteEntry& e : palette->Entries)
        table.push_back({e.peBlue, e.peGreen, e.peRed, 0});
    return table;
}

HPALETTE PaletteOfColorTable(const TColorTable& table)
{
    std::vector<TPaletteEntry> entries;
    entries.reserve(table.size());
    for (const TRGBQuad& q : table)
        entries.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue, 0});
    // An empty table gives null here, so it does not survive a round trip as an empty palette.
    return CreatePalette(entries);
}

} // namespace vcl

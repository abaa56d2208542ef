// Palette resource data: read as a RIFF palette, then laid out as the default palette
// and turned into a colour table. A palette read must hold 1 to 256 entries and the
// layout exactly 256; nothing may read outside the input.
// max_len: 1100

#include "FuzzSupport.h"

#include "imaging/UPalettes.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const vcl::HPALETTE palette = PaletteFromRiffData(fuzz::InputBytes(data, size));
    if (!palette)
        return 0;
    const int count = vcl::GetPaletteEntryCount(palette);
    fuzz::Require(count >= 1 && count <= 256);
    LayOutSystemPalette(palette);
    vcl::TRGBQuad table[256];
    fuzz::Require(PaletteToColorTable(palette, table) == 256);
    return 0;
}

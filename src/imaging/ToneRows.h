#pragma once
// The monotone's rows: every pixel's luminance, (29 x blue + 150 x green + 77 x red)
// shr 8, replaced by the tone of that lightness.

#include <array>
#include <cstdint>

// Blue, green, red of every lightness 0 .. 255, as bytes 0, 1, 2 of a word.
using TToneTable = std::array<uint32_t, 256>;

// Width pixels of Bytes (3 or 4) bytes from Source into Dest, which may be Source; the
// fourth byte of a 32-bit pixel in Dest is left as it is.
void ToneRow(int bytes, const uint8_t* source, uint8_t* dest, int width, const TToneTable& table);

#pragma once
// Rows whose channel bytes are each replaced by a table's entry for them (brightness and
// contrast, and every other per-channel curve).

#include <array>
#include <cstdint>

using TByteTable = std::array<uint8_t, 256>;

// Width pixels of Bytes (3 or 4) bytes from Source into Dest, which may be Source; the fourth
// byte of a 32-bit pixel in Dest is left as it is.
void MapBytesRow(int bytes, const uint8_t* source, uint8_t* dest, int width, const TByteTable& table);

#pragma once
// Filling runs of pixels with one value and making 32-bit pixels opaque (in place or
// while copying them), by whole rows rather than pixel by pixel.

#include <cstdint>

namespace vcl {

// Count 32-bit pixels from Row, each set to Value.
void FillPixels32(uint32_t* row, int count, uint32_t value);
// Count 24-bit pixels from Row, each set to the low three bytes of Value (blue first).
void FillPixels24(uint8_t* row, int count, uint32_t value);
// Sets the fourth byte of Count 32-bit pixels from Row to 255.
void MakePixelsOpaque(uint32_t* row, int count);
// Copies Count 32-bit pixels from Source to Target, the fourth byte of each set to 255
// on the way (the two runs must not overlap).
void CopyPixelsOpaque(const uint32_t* source, uint32_t* target, int count);

} // namespace vcl

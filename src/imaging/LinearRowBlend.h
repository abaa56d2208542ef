#pragma once
// One row of a linear enlargement between two rows of channel values, each 0..255:
// channel I is Min(255, Upper[I] + (Fraction x (Lower[I] - Upper[I]) + 32768) shr 16), with
// Fraction 0..65535 (the lower row's weight in 1/65536).

#include <cstdint>

// Count channels, as bytes.
void BlendRowsLinear(const int32_t* upper, const int32_t* lower, int32_t fraction, int count, uint8_t* out);
// Pixels of three channels, as opaque 32-bit pixels.
void BlendRowsLinearToOpaque32(const int32_t* upper, const int32_t* lower, int32_t fraction, int pixels, uint8_t* out);

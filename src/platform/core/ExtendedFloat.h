#pragma once
// The 10-byte x87 extended-precision float of component streams: a 64-bit
// significand with an explicit integer bit (bytes 0..7, little-endian), then the
// sign bit and a 15-bit exponent biased by 16383 (bytes 8..9). Converted by bit
// manipulation, so the result does not depend on the host's floating point.

#include <array>
#include <cstdint>

namespace vcl {

using TExtended80 = std::array<uint8_t, 10>;

// Exact: every double, subnormals, infinities and NaNs included, has an extended form.
TExtended80 DoubleToExtended(double value);
// Rounded to nearest, ties to even; values beyond the double range become
// infinities, values below it subnormals or zero. NaNs keep their quiet bit and the
// top of their payload, so a double NaN comes back with the bits it had.
double ExtendedToDouble(const TExtended80& bytes);

} // namespace vcl

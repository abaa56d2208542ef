#pragma once
// Rounding and scaling as the class library and Win32 define them.

#include <cstdint>

namespace vcl {

// Rounds half to even, as the class library's Round does.
int64_t Round(double value);
// Truncates toward zero.
int64_t Trunc(double value);
// A * B / C with a 64-bit product, rounded half away from zero; -1 when C is 0
// or the result does not fit in 32 bits (Win32's MulDiv).
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

} // namespace vcl

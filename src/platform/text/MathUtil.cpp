/*
 * Turns doubles into 64-bit integers and scales 32-bit integers through a 64-bit product, so that
 * only the final result can overflow.
 */
#include "platform/text/MathUtil.h"

#include <cmath>
#include <limits>

namespace vcl {

int64_t Round(double value)
{
    return static_cast<int64_t>(std::nearbyint(value));
}

int64_t Trunc(double value)
{
    return static_cast<int64_t>(std::trunc(value));
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t divisor = c;
    int64_t quotient = product / divisor;
    const int64_t remainder = product % divisor;
    // Round half away from zero: compare twice the remainder with the divisor.
    const int64_t twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    const int64_t magnitude = divisor < 0 ? -divisor : divisor;
    // The operands give the sign because the quotient may be 0: for -3 * 1 / 6 it is 0 with
    // remainder -3, and twice 3 reaches 6, so the result is -1.
    if (twice >= magnitude)
        quotient += ((product < 0) != (divisor < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(quotient);
}

} // namespace vcl

#include "platform/core/ExtendedFloat.h"

#include <bit>
#include <cstddef>

namespace vcl {

namespace {

constexpr int ExtendedBias = 16383;
constexpr int DoubleBias = 1023;
constexpr uint32_t ExtendedMaxExponent = 0x7FFF;
constexpr uint64_t IntegerBit = uint64_t(1) << 63;
constexpr uint64_t DoubleFraction = (uint64_t(1) << 52) - 1;
constexpr uint64_t DoubleInfinity = uint64_t(0x7FF) << 52;
constexpr uint64_t DoubleQuietBit = uint64_t(1) << 51;

TExtended80 Pack(bool negative, uint32_t exponent, uint64_t significand)
{
    TExtended80 bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(significand >> (8 * i));
    const uint32_t top = (negative ? 0x8000u : 0u) | (exponent & ExtendedMaxExponent);
    bytes[8] = static_cast<uint8_t>(top);
    bytes[9] = static_cast<uint8_t>(top >> 8);
    return bytes;
}

// Value >> Shift (Shift >= 1) rounded to nearest, ties to even.
uint64_t ShiftRightRounded(uint64_t value, int shift)
{
    if (shift > 64)
        return 0;
    const uint64_t kept = shift == 64 ? 0 : value >> shift;
    const uint64_t dropped = shift == 64 ? value : value & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    if (dropped > half || (dropped == half && (kept & 1)))
        return kept + 1;
    return kept;
}

} // namespace

TExtended80 DoubleToExtended(double value)
{
    const auto bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & DoubleFraction;

    if (exponent == 0x7FF)
        return Pack(negative, ExtendedMaxExponent, IntegerBit | (fraction << 11));
    if (exponent == 0) {
        if (fraction == 0)
            return Pack(negative, 0, 0);
        // A subnormal double is fraction * 2^-1074; it is a normal extended value.
        const int shift = std::countl_zero(fraction);
        const int unbiased = 63 - 1074 - shift;
        return Pack(negative, static_cast<uint32_t>(unbiased + ExtendedBias), fraction << shift);
    }
    return Pack(negative, static_cast<uint32_t>(exponent - DoubleBias + ExtendedBias),
                IntegerBit | (fraction << 11));
}

double ExtendedToDouble(const TExtended80& bytes)
{
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[static_cast<std::size_t>(i)];
    const uint32_t top = uint32_t(bytes[8]) | (uint32_t(bytes[9]) << 8);
    const uint64_t sign = uint64_t(top >> 15) << 63;
    const uint32_t exponent = top & ExtendedMaxExponent;

    if (exponent == ExtendedMaxExponent) {
        const uint64_t payload = significand & ~IntegerBit;
        if (payload == 0)
            return std::bit_cast<double>(sign | DoubleInfinity);
        // The quiet bit and the payload's top keep their places, so every double NaN,
        // signalling or quiet, comes back as it was written. A signalling NaN whose
        // payload lies wholly below the double's bits becomes quiet: it stays a NaN.
        uint64_t fraction = payload >> 11;
        if (fraction == 0)
            fraction = DoubleQuietBit;
        return std::bit_cast<double>(sign | DoubleInfinity | fraction);
    }
    if (significand == 0)
        return std::bit_cast<double>(sign);

    // The value is significand * 2^(e - 63), with e the unbiased exponent of a
    // significand whose top bit is set; unnormal and denormal forms are normalised here.
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    const int unbiased = (exponent == 0 ? 1 : static_cast<int>(exponent)) - ExtendedBias - shift;
    const int biased = unbiased + DoubleBias;
    if (biased >= 0x7FF)
        return std::bit_cast<double>(sign | DoubleInfinity);
    // Rounding may carry into the exponent field, up to infinity; that is the right result.
    if (biased >= 1)
        return std::bit_cast<double>(sign | ((uint64_t(biased - 1) << 52) + ShiftRightRounded(significand, 11)));
    return std::bit_cast<double>(sign | ShiftRightRounded(significand, 11 + 1 - biased));
}

} // namespace vcl

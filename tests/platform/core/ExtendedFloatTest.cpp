#include "platform/core/ExtendedFloat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace vcl;

namespace {

TExtended80 Make(uint16_t signAndExponent, uint64_t significand)
{
    TExtended80 bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(significand >> (8 * i));
    bytes[8] = static_cast<uint8_t>(signAndExponent);
    bytes[9] = static_cast<uint8_t>(signAndExponent >> 8);
    return bytes;
}

} // namespace

TEST(ExtendedFloat, KnownValuesHaveTheirBytes)
{
    struct Case {
        double Value;
        uint16_t SignAndExponent;
        uint64_t Significand;
    };
    const Case cases[] = {
        {0.0, 0x0000, 0},
        {-0.0, 0x8000, 0},
        {1.0, 0x3FFF, 0x8000000000000000},
        {-2.0, 0xC000, 0x8000000000000000},
        {0.5, 0x3FFE, 0x8000000000000000},
        {3.0, 0x4000, 0xC000000000000000},
        {std::numeric_limits<double>::denorm_min(), 0x3BCD, 0x8000000000000000},
        {std::numeric_limits<double>::infinity(), 0x7FFF, 0x8000000000000000},
        {-std::numeric_limits<double>::infinity(), 0xFFFF, 0x8000000000000000},
        {std::bit_cast<double>(uint64_t(0x7FF8000000000000)), 0x7FFF, 0xC000000000000000}, // quiet NaN
        {std::bit_cast<double>(uint64_t(0xFFF3FFFFFFFFFFFF)), 0xFFFF, 0x9FFFFFFFFFFFF800}, // signalling NaN
        {std::bit_cast<double>(uint64_t(0x7FF0000000000001)), 0x7FFF, 0x8000000000000800}, // smallest payload
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        const TExtended80 expected = Make(c.SignAndExponent, c.Significand);
        EXPECT_EQ(DoubleToExtended(c.Value), expected);
        EXPECT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(expected)), std::bit_cast<uint64_t>(c.Value));
    }
}

TEST(ExtendedFloat, EveryDoubleSurvivesTheRoundTrip)
{
    std::mt19937_64 random(145);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        const double value = std::bit_cast<double>(bits);
        // NaNs included: about one in 2048 of the values, half of them signalling.
        ASSERT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(DoubleToExtended(value))), bits);
    }
}

TEST(ExtendedFloat, NarrowingRoundsToNearestEvenAndSaturates)
{
    struct Case {
        uint16_t SignAndExponent;
        uint64_t Significand;
        double Expected;
    };
    const double ulp = std::ldexp(1.0, -52);
    const Case cases[] = {
        {0x3FFF, 0x8000000000000400, 1.0},                       // half an ulp: to even, down
        {0x3FFF, 0x8000000000000401, 1.0 + ulp},                 // above half: up
        {0x3FFF, 0x8000000000000C00, 1.0 + 2 * ulp},             // half an ulp from odd: up to even
        {0x3FFF, 0xFFFFFFFFFFFFFFFF, 2.0},                       // carry into the exponent
        {0x3FFF, 0x4000000000000000, 0.5},                       // unnormal: integer bit clear
        {0x43FE, 0xFFFFFFFFFFFFFFFF, std::numeric_limits<double>::infinity()}, // rounds past the largest
        {0x43FF, 0x8000000000000000, std::numeric_limits<double>::infinity()},
        {0x3BCC, 0x8000000000000000, 0.0},                       // half the smallest subnormal: to even
        {0x3BCC, 0x8000000000000001, std::numeric_limits<double>::denorm_min()},
        {0x3BCE, 0xC000000000000000, 3 * std::numeric_limits<double>::denorm_min()},
        {0x0001, 0x8000000000000000, 0.0},
        {0x8001, 0x8000000000000000, -0.0},
        {0x7FFF, 0xC000000000000001, std::bit_cast<double>(uint64_t(0x7FF8000000000000))}, // quiet, payload cut
        {0xFFFF, 0xA000000000000FFF, std::bit_cast<double>(uint64_t(0xFFF4000000000001))}, // signalling, payload cut
        {0x7FFF, 0x80000000000007FF, std::bit_cast<double>(uint64_t(0x7FF8000000000000))}, // payload below a double's: quiet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.SignAndExponent << ' ' << c.Significand);
        EXPECT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(Make(c.SignAndExponent, c.Significand))),
                  std::bit_cast<uint64_t>(c.Expected));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// On x86 the host's long double is the same format: an independent check of both directions.
TEST(ExtendedFloat, AgreesWithTheX87Format)
{
    static_assert(std::numeric_limits<long double>::digits == 64);
    std::mt19937_64 random(3145);
    for (int i = 0; i < 100000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isnan(value))
            continue;
        const long double wide = value;
        TExtended80 host{};
        std::memcpy(host.data(), &wide, host.size());
        ASSERT_EQ(DoubleToExtended(value), host) << value;

        // A random normal extended value, every other one near the double's subnormal
        // range, narrowed by the host with its default rounding.
        const auto exponent = static_cast<uint16_t>(i % 2 ? 1 + random() % 0x7FFE : 0x3BB0 + random() % 0x60);
        const TExtended80 bytes = Make(static_cast<uint16_t>(exponent | ((random() & 1) << 15)),
                                       random() | 0x8000000000000000);
        long double source = 0;
        std::memcpy(&source, bytes.data(), bytes.size());
        ASSERT_EQ(std::bit_cast<uint64_t>(ExtendedToDouble(bytes)), std::bit_cast<uint64_t>(static_cast<double>(source)));
    }
}
#endif

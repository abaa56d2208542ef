/*
 * Checks the two ways of making a double an integer and the scaled division MulDiv, whose
 * treatment of ties differs from that of Round.
 */
#include "platform/text/MathUtil.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vcl;

TEST(MathUtil, RoundIsHalfToEvenAndTruncGoesTowardZero)
{
    // Ties go to the even neighbour, so 1.5 and 2.5 both become 2. Any excess over the half
    // decides normally: 2.5001 gives 3.
    const struct { double in; int64_t round, trunc; } cases[] = {
        {0.5, 0, 0}, {1.5, 2, 1}, {2.5, 2, 2}, {-0.5, 0, 0}, {-1.5, -2, -1}, {-2.5, -2, -2},
        {2.4999, 2, 2}, {2.5001, 3, 2}, {-2.7, -3, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.in), c.round) << c.in;
        EXPECT_EQ(Trunc(c.in), c.trunc) << c.in;
    }
}

TEST(MathUtil, MulDivRoundsHalfAwayFromZeroAndFailsWithMinusOne)
{
    // The product is formed in 64 bits and only the quotient must fit 32: INT_MAX * 4 / 2 is
    // 4294967294, too large, so it returns -1. The sign is settled before rounding, which makes
    // 2.5 and -2.5 mirror each other as 3 and -3.
    const struct { int32_t a, b, c, result; } cases[] = {
        {10, 1, 4, 3},          // 2.5 -> 3
        {-10, 1, 4, -3},        // -2.5 -> -3
        {10, -1, 4, -3},
        {10, 1, -4, -3},
        {7, 1, 3, 2},           // 2.33 -> 2
        {200, 50, 100, 100},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // the 64-bit product does not overflow
        {1, 1, 0, -1},          // zero divisor
        {INT_MAX, 4, 2, -1},    // result beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

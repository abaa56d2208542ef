/*
 * Pins down the rectangle functions on half-open rectangles, where the left and top edges belong
 * to the area and the right and bottom ones do not. Tables of cases cover intersection and union
 * with empty and inverted sources; direct calls cover emptiness, equality, point tests and moved
 * edges. IntersectRect and UnionRect write through their first argument and return whether the
 * result is non-empty, so both outcomes are checked.
 */
#include "platform/core/Types.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace vcl {
// Must sit in namespace vcl, where GoogleTest finds it by argument-dependent lookup and so prints
// the edges in failure messages.
void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace vcl

using namespace vcl;

TEST(Types, IntersectRectGivesTheCommonPartOrAnAllZeroRectangle)
{
    const struct { TRect a, b, result; bool overlaps; } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, true},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, false},   // edges touch: right edge is outside
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {}, false},
        {{5, 5, 5, 5}, {0, 0, 10, 10}, {}, false},      // an empty source
        {{10, 0, 0, 10}, {0, 0, 10, 10}, {}, false},    // an inverted source counts as empty
    };
    for (const auto& c : cases) {
        // Starts from -1 on every edge, so an all-zero result proves that the function wrote it
        // even when it returned false.
        TRect dst{-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(dst, c.a, c.b), c.overlaps);
        EXPECT_EQ(dst, c.result);
    }
}

TEST(Types, UnionRectIgnoresEmptySources)
{
    const struct { TRect a, b, result; bool nonEmpty; } cases[] = {
        {{0, 0, 10, 10}, {5, -5, 20, 8}, {0, -5, 20, 10}, true},
        {{3, 3, 3, 9}, {1, 2, 4, 5}, {1, 2, 4, 5}, true},
        {{1, 2, 4, 5}, {7, 7, 0, 0}, {1, 2, 4, 5}, true},
        {{3, 3, 3, 9}, {7, 7, 0, 0}, {}, false},
    };
    for (const auto& c : cases) {
        TRect dst{-1, -1, -1, -1};
        EXPECT_EQ(UnionRect(dst, c.a, c.b), c.nonEmpty);
        EXPECT_EQ(dst, c.result);
    }
}

TEST(Types, EmptinessEqualityAndPointTests)
{
    EXPECT_TRUE(IsRectEmpty(TRect{0, 0, 0, 10}));
    EXPECT_TRUE(IsRectEmpty(TRect{0, 10, 10, 0}));
    EXPECT_FALSE(IsRectEmpty(TRect{0, 0, 1, 1}));
    EXPECT_TRUE(EqualRect(TRect{1, 2, 3, 4}, TRect{1, 2, 3, 4}));
    EXPECT_FALSE(EqualRect(TRect{1, 2, 3, 4}, TRect{1, 2, 3, 5}));

    const TRect r{0, 0, 10, 20};
    EXPECT_TRUE(PtInRect(r, TPoint{0, 0}));
    EXPECT_TRUE(PtInRect(r, TPoint{9, 19}));
    EXPECT_FALSE(PtInRect(r, TPoint{10, 5}));
    EXPECT_FALSE(PtInRect(r, TPoint{5, 20}));
    EXPECT_FALSE(PtInRect(r, TPoint{-1, 5}));
}

TEST(Types, OffsetAndInflateMoveTheEdges)
{
    TRect r{10, 20, 30, 40};
    EXPECT_TRUE(OffsetRect(r, -5, 7));
    EXPECT_EQ(r, (TRect{5, 27, 25, 47}));
    EXPECT_TRUE(InflateRect(r, 2, -3));
    // A negative amount shrinks: 5 - 2 = 3 and 25 + 2 = 27 across, 27 + 3 = 30 and 47 - 3 = 44
    // down.
    EXPECT_EQ(r, (TRect{3, 30, 27, 44}));

    TRect far{INT_MAX - 1, 0, INT_MAX, 1};
    OffsetRect(far, 2, 0); // wraps around as 32-bit coordinates do
    EXPECT_EQ(far.Left, INT_MIN);
    EXPECT_EQ(far.Right, INT_MIN + 1);
}

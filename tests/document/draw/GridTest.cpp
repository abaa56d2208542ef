// Snapping to the grid, a grid size below 1 taken as 1 included, and the grid's copy.

#include "document/draw/UGrid.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Grid, SnapsToTheNearestGridPointInEachAxis)
{
    constexpr int32_t none = TGrid::NoSnap;
    const struct {
        int32_t Size;
        bool Enabled;
        vcl::TPoint Point;
        vcl::TPoint Offset;
    } cases[] = {
        {50, true, {74, 75}, {-24, 25}},    // 74 goes to 50, 75 to 100
        {50, true, {100, 0}, {0, 0}},
        {50, true, {-74, -75}, {74, 25}},   // the quotient is truncated toward zero
        {3, true, {4, 5}, {-1, 1}},
        {50, true, {INT_MAX, INT_MIN}, {3, 48}}, // the sums do not overflow
        {50, false, {74, 75}, {none, none}},
        {1, true, {7, -7}, {0, 0}},
        {0, true, {7, -7}, {0, 0}},          // below 1 the grid spacing is 1
        {-20, true, {7, 13}, {0, 0}},
    };
    for (const auto& c : cases) {
        TGrid grid;
        grid.SetSize(c.Size);
        grid.SetEnabled(c.Enabled);
        EXPECT_EQ(grid.GetSnapOffset(c.Point), c.Offset) << c.Size << " " << c.Point.X << "," << c.Point.Y;
    }
}

TEST(Grid, StartsEmptyAndCopiesEveryProperty)
{
    TGrid grid;
    EXPECT_FALSE(grid.LineShape());
    EXPECT_FALSE(grid.Visible());
    EXPECT_EQ(grid.Size(), 0);
    EXPECT_FALSE(grid.Enabled());
    grid.SetLineShape(true);
    grid.SetVisible(true);
    grid.SetSize(50);
    grid.SetEnabled(true);
    TGrid copy;
    copy.Assign(&grid);
    EXPECT_TRUE(copy.LineShape());
    EXPECT_TRUE(copy.Visible());
    EXPECT_EQ(copy.Size(), 50);
    EXPECT_TRUE(copy.Enabled());
}

} // namespace

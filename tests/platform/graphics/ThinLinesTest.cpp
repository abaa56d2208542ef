#include "platform/graphics/ThinLines.h"

#include <QRect>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace vcl;

namespace {

using TPixels = std::vector<std::tuple<int, int, bool>>;

// The pixels the lines set inside Box, walked within Bounds.
TPixels PixelsIn(const std::vector<QPoint>& points, const std::vector<int>& dashes, const QRect& bounds,
                 const QRect& box)
{
    TPixels pixels;
    RasterizeThinLines(points, dashes, bounds, [&](int x, int y, bool drawn) {
        if (box.contains(x, y))
            pixels.emplace_back(x, y, drawn);
    });
    return pixels;
}

} // namespace

// A line walked only where it meets small bounds sets there exactly the pixels, and
// dash states, of the whole walk: shallow and steep, in every direction, dashed on
// across the joints, reaching millions of pixels away.
TEST(ThinLines, PixelsInsideTheBoundsAreThoseOfTheWholeLine)
{
    const std::vector<int> dash{7, 3, 0, 2, 5, 4};
    const struct {
        std::vector<QPoint> Points;
        std::vector<int> Dashes;
    } lines[] = {
        {{{-1000, -37}, {2100, 411}}, {}},
        {{{2100, 411}, {-1000, -37}}, dash},
        {{{13, -3000}, {170, 2900}}, dash},
        {{{170, 2900}, {13, -3000}}, {}},
        {{{-500, 120}, {900, 120}, {40, -800}, {40, 700}, {-300, 700}}, dash},
        {{{-200000, -100000}, {200000, 100003}}, dash},
        {{{-700, 900}, {900, -700}}, {1, 1}},
    };
    const QRect boxes[] = {{30, 40, 50, 20}, {0, 100, 200, 7}, {39, -20, 3, 300}, {-10, 0, 1, 1}, {500, 500, 9, 9}};
    const QRect everything(-3000000, -3000000, 6000000, 6000000);
    size_t compared = 0;
    for (const auto& line : lines) {
        for (const QRect& box : boxes) {
            const TPixels whole = PixelsIn(line.Points, line.Dashes, everything, box);
            EXPECT_EQ(PixelsIn(line.Points, line.Dashes, box, box), whole)
                << line.Points.front().x() << ", " << line.Points.front().y() << " in " << box.x() << ", "
                << box.y();
            compared += whole.size();
        }
    }
    // The lines do cross the boxes: the comparisons are not of empty sets.
    EXPECT_GT(compared, 300u);
}

TEST(ThinLines, SegmentsMissingTheBoundsVisitNothingAndEndPointsStayOut)
{
    int visits = 0;
    const QRect bounds(0, 0, 100, 100);
    RasterizeThinLines({{-50, -10}, {200, -10}, {300, 50}}, {}, bounds, [&](int, int, bool) { ++visits; });
    EXPECT_EQ(visits, 0);
    TPixels pixels = PixelsIn({{10, 10}, {13, 10}}, {}, bounds, bounds);
    EXPECT_EQ(pixels, (TPixels{{10, 10, true}, {11, 10, true}, {12, 10, true}}));
    EXPECT_TRUE(PixelsIn({{10, 10}, {10, 10}}, {}, bounds, bounds).empty());
}

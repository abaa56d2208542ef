/*
 * Checks region handles by combining, moving, probing and comparing them, without a device
 * context. Rectangles include their left and top edges and exclude their right and bottom ones,
 * and the expected areas and boxes follow from that. Results are read back as a complexity code, a
 * bounding box or single points. CombineRgn and OffsetRgn change a region that already exists,
 * while the Create calls return new ones.
 */
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(Region, CombineModes)
{
    // The two squares of area 100 share (5, 5) to (10, 10), area 25. So the union is 100 + 100 -
    // 25 = 175, XOR 175 - 25 = 150 and the difference 100 - 25 = 75; the difference loses only a
    // corner, so its box is still that of a.
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN b = CreateRectRgn(5, 5, 15, 15);
    // The destination must exist before CombineRgn, which replaces its contents; the same handle
    // therefore serves all the cases.
    const HRGN out = CreateRectRgn(0, 0, 0, 0);
    const struct {
        int Mode;
        int Complexity;
        int Area;
        TRect Box;
    } cases[] = {{RGN_AND, SIMPLEREGION, 25, {5, 5, 10, 10}},
                 {RGN_OR, COMPLEXREGION, 175, {0, 0, 15, 15}},
                 {RGN_XOR, COMPLEXREGION, 150, {0, 0, 15, 15}},
                 {RGN_DIFF, COMPLEXREGION, 75, {0, 0, 10, 10}},
                 {RGN_COPY, SIMPLEREGION, 100, {0, 0, 10, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        EXPECT_EQ(CombineRgn(out, a, b, c.Mode), c.Complexity);
        int area = 0;
        // The rectangles of a QRegion do not overlap, so their areas can simply be added.
        for (const QRect& r : out->Region)
            area += r.width() * r.height();
        EXPECT_EQ(area, c.Area);
        TRect box;
        GetRgnBox(out, box);
        EXPECT_EQ(box, c.Box);
    }
    EXPECT_EQ(CombineRgn(out, a, CreateRectRgn(20, 20, 30, 30), RGN_AND), NULLREGION);
    EXPECT_EQ(CombineRgn(out, a, b, 99), RGN_ERROR);
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), RGN_ERROR);
}

TEST(Region, PointsEdgesAndOffsets)
{
    const HRGN r = CreateRectRgn(2, 3, 6, 8);
    EXPECT_TRUE(PtInRegion(r, 2, 3));
    EXPECT_TRUE(PtInRegion(r, 5, 7));
    EXPECT_FALSE(PtInRegion(r, 6, 7)) << "the right edge is outside";
    EXPECT_FALSE(PtInRegion(r, 5, 8)) << "the bottom edge is outside";
    EXPECT_EQ(OffsetRgn(r, -2, 10), SIMPLEREGION);
    TRect box;
    GetRgnBox(r, box);
    EXPECT_EQ(box, (TRect{0, 13, 4, 18}));
    // This rectangle shares just the pixel (3, 17) with the moved region; the next one starts at x
    // = 4, the excluded right edge, and shares none.
    EXPECT_TRUE(RectInRegion(r, TRect{3, 17, 9, 20}));
    EXPECT_FALSE(RectInRegion(r, TRect{4, 13, 9, 20}));
    EXPECT_TRUE(EqualRgn(CreateRectRgn(6, 8, 2, 3), CreateRectRgn(2, 3, 6, 8))) << "corners in any order";
    EXPECT_EQ(GetRgnBox(CreateRectRgn(5, 5, 5, 9), box), NULLREGION);
}

TEST(Region, EllipsesAndPolygons)
{
    const HRGN circle = CreateEllipticRgn(0, 0, 10, 10);
    TRect box;
    EXPECT_EQ(GetRgnBox(circle, box), COMPLEXREGION);
    EXPECT_EQ(box, (TRect{0, 0, 10, 10}));
    EXPECT_TRUE(PtInRegion(circle, 5, 5));
    EXPECT_TRUE(PtInRegion(circle, 0, 5));
    EXPECT_FALSE(PtInRegion(circle, 0, 0));
    EXPECT_FALSE(PtInRegion(circle, 9, 9));
    // Each row is symmetric about the centre.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PtInRegion(circle, x, y), PtInRegion(circle, 9 - x, 9 - y)) << x << "," << y;

    // The long side is x + y = 10, so (1, 1) with sum 2 is inside and (8, 8) with sum 16 is
    // outside.
    const TPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    const HRGN t = CreatePolygonRgn(triangle, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 1, 1));
    EXPECT_FALSE(PtInRegion(t, 8, 8));
    // A self-overlapping figure: the overlap is a hole under ALTERNATE and filled under WINDING.
    const TPoint twice[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The square is traced twice in the same direction: a ray from (5, 5) crosses two edges, an
    // even count, while the winding number is 2, not zero.
    EXPECT_FALSE(PtInRegion(CreatePolygonRgn(twice, 8, ALTERNATE), 5, 5));
    EXPECT_TRUE(PtInRegion(CreatePolygonRgn(twice, 8, WINDING), 5, 5));
}

// Drawing and path regions with coordinates near the ends of the int range: the visible
// part is drawn, quickly, and nothing overflows.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/Region.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vcl;

namespace {

// Tests draw through Dc and read pixels back from Bitmap. Visible pixels are x 0 to 39 and y 0 to
// 29; the tests expect an untouched pixel to be white, a filled one red and an outlined one black
// unless they change the brush or pen.
class PlatformBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        Bitmap.SetSize(40, 30);
        Dc = Bitmap.Canvas()->Handle();
        SelectObject(Dc, CreateSolidBrush(clRed));
        SelectObject(Dc, GetStockPen(TStockObject::BlackPen));
    }
    TBitmap Bitmap;
    HDC Dc = nullptr;
};

} // namespace

TEST_F(PlatformBounds, HugePathConvertsToARegion)
{
    // A right triangle whose long side runs through the origin along x + y = 0 (the
    // conversion must not walk the path's whole extent: the test's time limit catches that).
    const TPoint corners[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {-2000000000, 2000000000}};
    // Between BeginPath and EndPath the polygon is recorded instead of drawn; PathToRegion then
    // converts the recorded path.
    BeginPath(Dc);
    Polygon(Dc, corners, 3);
    EndPath(Dc);
    HRGN region = PathToRegion(Dc);
    ASSERT_TRUE(region);
    // Points with x + y below 0 are inside: -10 + 5 = -5 and -3 + 2 = -1, while 3 - 2 = 1 is
    // outside. The close pairs sit one unit off the diagonal, so even a small rounding error at
    // this scale shows.
    EXPECT_TRUE(PtInRegion(region, -10, 5));
    EXPECT_TRUE(PtInRegion(region, 30, -40));
    EXPECT_TRUE(PtInRegion(region, -3, 2));
    EXPECT_FALSE(PtInRegion(region, 10, 5));
    EXPECT_FALSE(PtInRegion(region, 3, -2));
}

TEST_F(PlatformBounds, RectanglesReachingTheIntLimitsDrawTheirVisiblePart)
{
    // The width, 10 - INT_MIN = 2147483658, does not fit an int. Right and bottom are exclusive,
    // so the pen covers column 9 and row 7.
    Rectangle(Dc, INT_MIN, INT_MIN, 10, 8);
    EXPECT_EQ(PixelOf(Bitmap, 0, 0), clRed) << "the far-away left and top edges do not show";
    EXPECT_EQ(PixelOf(Bitmap, 5, 3), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 9, 3), clBlack) << "right edge";
    EXPECT_EQ(PixelOf(Bitmap, 5, 7), clBlack) << "bottom edge";
    EXPECT_EQ(PixelOf(Bitmap, 10, 3), clWhite);
    EXPECT_EQ(PixelOf(Bitmap, 5, 8), clWhite);

    Rectangle(Dc, 20, 15, INT_MAX, INT_MAX);
    EXPECT_EQ(PixelOf(Bitmap, 20, 20), clBlack) << "left edge";
    EXPECT_EQ(PixelOf(Bitmap, 30, 15), clBlack) << "top edge";
    EXPECT_EQ(PixelOf(Bitmap, 39, 29), clRed) << "the far-away corner does not show";
    EXPECT_EQ(PixelOf(Bitmap, 19, 20), clWhite);

    // Clipping to the whole int range must leave all of the bitmap drawable, which the fill below
    // proves at two opposite corners.
    IntersectClipRect(Dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    const TRect everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    FillRect(Dc, everything, CreateSolidBrush(clBlue));
    EXPECT_EQ(PixelOf(Bitmap, 0, 0), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 39, 29), clBlue);

    // The right edge is -2000000000 + 2147483647 = 147483647, far past column 39, and rows 10 to
    // 14 are covered. PATCOPY takes the brush selected in SetUp, still red because FillRect was
    // handed its blue brush without selecting it.
    PatBlt(Dc, -2000000000, 10, INT_MAX, 5, PATCOPY);
    EXPECT_EQ(PixelOf(Bitmap, 0, 10), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 39, 14), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 20, 9), clBlue);
    EXPECT_EQ(PixelOf(Bitmap, 20, 15), clBlue);
}

TEST_F(PlatformBounds, LinesAndShapesWithHugeCoordinatesDrawWhatIsVisible)
{
    // The horizontal extent is 4294967295, more than an int holds; the second line runs upwards,
    // so both directions are tried.
    MoveToEx(Dc, INT_MIN, 5, nullptr);
    LineTo(Dc, INT_MAX, 5);
    MoveToEx(Dc, 30, INT_MAX, nullptr);
    LineTo(Dc, 30, INT_MIN);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(PixelOf(Bitmap, x, 5), clBlack) << x;
    for (int y = 0; y < 30; ++y)
        ASSERT_EQ(PixelOf(Bitmap, 30, y), clBlack) << y;
    EXPECT_EQ(PixelOf(Bitmap, 10, 4), clWhite);
    EXPECT_EQ(PixelOf(Bitmap, 29, 10), clWhite);

    // Without a pen only the fill shows, and it stops short of the right and bottom edges: (19, 2)
    // is red, while column 20 and row 3 stay white.
    SelectObject(Dc, GetStockPen(TStockObject::NullPen));
    const TPoint band[] = {{INT_MIN, INT_MIN}, {20, INT_MIN}, {20, 3}, {INT_MIN, 3}};
    Polygon(Dc, band, 4);
    EXPECT_EQ(PixelOf(Bitmap, 0, 0), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 19, 2), clRed);
    EXPECT_EQ(PixelOf(Bitmap, 20, 2), clWhite);
    EXPECT_EQ(PixelOf(Bitmap, 5, 3), clWhite);

    SelectObject(Dc, CreateSolidBrush(clLime));
    Ellipse(Dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX); // the test's time limit catches a walk of its extent
    EXPECT_EQ(PixelOf(Bitmap, 0, 0), clLime) << "the bitmap lies well inside the ellipse";
    EXPECT_EQ(PixelOf(Bitmap, 39, 29), clLime);
}

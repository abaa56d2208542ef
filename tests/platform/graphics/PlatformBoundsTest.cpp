// Drawing and path regions with coordinates near the ends of the int range: the visible
// part is drawn, quickly, and nothing overflows.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

using namespace vcl;

namespace {

constexpr uint32_t White = 0xFFFFFF, Black = 0x000000, Red = 0xFF0000;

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
    uint32_t At(int x, int y) const { return Bitmap.Image().pixel(x, y) & 0xFFFFFF; }
    TBitmap Bitmap;
    HDC Dc = nullptr;
};

} // namespace

TEST_F(PlatformBounds, HugePathConvertsToARegionQuickly)
{
    // A right triangle whose long side runs through the origin along x + y = 0.
    const TPoint corners[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {-2000000000, 2000000000}};
    const auto start = std::chrono::steady_clock::now();
    BeginPath(Dc);
    Polygon(Dc, corners, 3);
    EndPath(Dc);
    HRGN region = PathToRegion(Dc);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(region);
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    EXPECT_TRUE(PtInRegion(region, -10, 5));
    EXPECT_TRUE(PtInRegion(region, 30, -40));
    EXPECT_TRUE(PtInRegion(region, -3, 2));
    EXPECT_FALSE(PtInRegion(region, 10, 5));
    EXPECT_FALSE(PtInRegion(region, 3, -2));
}

TEST_F(PlatformBounds, RectanglesReachingTheIntLimitsDrawTheirVisiblePart)
{
    Rectangle(Dc, INT_MIN, INT_MIN, 10, 8);
    EXPECT_EQ(At(0, 0), Red) << "the far-away left and top edges do not show";
    EXPECT_EQ(At(5, 3), Red);
    EXPECT_EQ(At(9, 3), Black) << "right edge";
    EXPECT_EQ(At(5, 7), Black) << "bottom edge";
    EXPECT_EQ(At(10, 3), White);
    EXPECT_EQ(At(5, 8), White);

    Rectangle(Dc, 20, 15, INT_MAX, INT_MAX);
    EXPECT_EQ(At(20, 20), Black) << "left edge";
    EXPECT_EQ(At(30, 15), Black) << "top edge";
    EXPECT_EQ(At(39, 29), Red) << "the far-away corner does not show";
    EXPECT_EQ(At(19, 20), White);

    IntersectClipRect(Dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    const TRect everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    FillRect(Dc, everything, CreateSolidBrush(clBlue));
    EXPECT_EQ(At(0, 0), 0x0000FFu);
    EXPECT_EQ(At(39, 29), 0x0000FFu);

    PatBlt(Dc, -2000000000, 10, INT_MAX, 5, PATCOPY);
    EXPECT_EQ(At(0, 10), Red);
    EXPECT_EQ(At(39, 14), Red);
    EXPECT_EQ(At(20, 9), 0x0000FFu);
    EXPECT_EQ(At(20, 15), 0x0000FFu);
}

TEST_F(PlatformBounds, LinesAndShapesWithHugeCoordinatesDrawWhatIsVisible)
{
    MoveToEx(Dc, INT_MIN, 5, nullptr);
    LineTo(Dc, INT_MAX, 5);
    MoveToEx(Dc, 30, INT_MAX, nullptr);
    LineTo(Dc, 30, INT_MIN);
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(At(x, 5), Black) << x;
    for (int y = 0; y < 30; ++y)
        ASSERT_EQ(At(30, y), Black) << y;
    EXPECT_EQ(At(10, 4), White);
    EXPECT_EQ(At(29, 10), White);

    SelectObject(Dc, GetStockPen(TStockObject::NullPen));
    const TPoint band[] = {{INT_MIN, INT_MIN}, {20, INT_MIN}, {20, 3}, {INT_MIN, 3}};
    Polygon(Dc, band, 4);
    EXPECT_EQ(At(0, 0), Red);
    EXPECT_EQ(At(19, 2), Red);
    EXPECT_EQ(At(20, 2), White);
    EXPECT_EQ(At(5, 3), White);

    SelectObject(Dc, CreateSolidBrush(clLime));
    const auto start = std::chrono::steady_clock::now();
    Ellipse(Dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(At(0, 0), 0x00FF00u) << "the bitmap lies well inside the ellipse";
    EXPECT_EQ(At(39, 29), 0x00FF00u);
}

#include "imaging/URectTMap.h"

#include "WarpFixtures.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Palette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace warpfixtures;
using vcl::TPixelFormat;
using vcl::TPoint;
using vcl::TRect;

namespace vcl {
inline void PrintTo(const TRect& r, std::ostream* os)
{
    *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
} // namespace vcl

TEST(RectTMap, TheUnitSquareReproducesThePictureInEveryHandledFormat)
{
    for (TPixelFormat format : {TPixelFormat::pf8bit, TPixelFormat::pf15bit, TPixelFormat::pf16bit,
                                TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(int(format));
        vcl::TBitmap source, dest;
        MakeNumbered(source, format, 10, 10);
        TRect destRect{-1, -1, -1, -1};
        MapBitmapToQuad(dest, destRect, {0, 0}, {10, 0}, {10, 10}, {0, 10}, source, {0, 0, 10, 10}, vcl::clRed);
        EXPECT_EQ(destRect, (TRect{0, 0, 10, 10}));
        EXPECT_EQ(dest.PixelFormat(), format);
        EXPECT_EQ(PixelBytes(dest), PixelBytes(source));
        if (format == TPixelFormat::pf8bit) {
            EXPECT_EQ(vcl::ColorTableOfPalette(dest.Palette()), vcl::ColorTableOfPalette(source.Palette()));
        }
    }
}

TEST(RectTMap, ALeaningQuadGetsItsBoundingBoxAndKeepsTheBackColourAroundIt)
{
    vcl::TBitmap source, dest;
    MakeCoordinates(source, 20, 20);
    TRect destRect;
    // A diamond: the square turned by 45 degrees, placed at (5, 7).
    MapBitmapToQuad(dest, destRect, {15, 7}, {25, 17}, {15, 27}, {5, 17}, source, {0, 0, 20, 20}, 0x00FF00);
    EXPECT_EQ(destRect, (TRect{5, 7, 25, 27}));
    ASSERT_EQ(dest.Width(), 20);
    ASSERT_EQ(dest.Height(), 20);
    const std::vector<uint8_t> green{0, 0xFF, 0};
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}, {3, 3}})
        EXPECT_EQ(PixelAt(dest, x, y), green) << x << ", " << y;
    // Inside, the diamond shows the source turned: dest offset (a, b) from the top
    // tip is source (a + b, b - a), give or take the sampling of pixel centres.
    int inside = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const double a = x + 0.5 - 10, b = y + 0.5;
            if (std::abs(a) + std::abs(b - 10) > 9)
                continue;
            ++inside;
            const std::vector<uint8_t> p = PixelAt(dest, x, y);
            EXPECT_NEAR(p[0], a + b, 1) << x << ", " << y;
            EXPECT_NEAR(p[1], b - a, 1) << x << ", " << y;
            EXPECT_EQ(p[2], 100) << x << ", " << y;
        }
    }
    EXPECT_GT(inside, 100);
}

TEST(RectTMap, TheSurroundIsWhatASolidBrushPaintsInEachFormat)
{
    const vcl::TColor back = vcl::RGB(40, 160, 220);
    for (TPixelFormat format : {TPixelFormat::pf8bit, TPixelFormat::pf15bit, TPixelFormat::pf16bit,
                                TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        SCOPED_TRACE(int(format));
        vcl::TBitmap source, dest, painted;
        MakeNumbered(source, format, 4, 4);
        TRect destRect;
        MapBitmapToQuad(dest, destRect, {6, 0}, {12, 6}, {6, 12}, {0, 6}, source, {0, 0, 4, 4}, back);
        painted.SetPixelFormat(format);
        painted.SetSize(1, 1);
        painted.Canvas()->Brush()->SetColor(back);
        painted.Canvas()->FillRect(TRect{0, 0, 1, 1});
        for (auto [x, y] : {std::pair{0, 0}, {11, 0}, {0, 11}, {11, 11}, {2, 2}, {9, 9}})
            EXPECT_EQ(PixelAt(dest, x, y), PixelAt(painted, 0, 0)) << x << ", " << y;
    }
}

TEST(RectTMap, SamplesBeyondTheSourceTakeItsEdgePixels)
{
    vcl::TBitmap source, dest;
    MakeCoordinates(source, 4, 4);
    TRect destRect;
    // The source rectangle reaches four pixels past the source's right and bottom.
    MapBitmapToQuad(dest, destRect, {0, 0}, {8, 0}, {8, 8}, {0, 8}, source, {0, 0, 8, 8}, vcl::clRed);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::vector<uint8_t> p = PixelAt(dest, x, y);
            EXPECT_EQ(p[0], std::min(x, 3)) << x << ", " << y;
            EXPECT_EQ(p[1], std::min(y, 3)) << x << ", " << y;
        }
    }
}

TEST(RectTMap, MappingABitmapOntoItselfReadsItsOldPixels)
{
    vcl::TBitmap bitmap, expected;
    MakeCoordinates(bitmap, 6, 4);
    TRect destRect;
    MapBitmapToQuad(expected, destRect, {0, 0}, {12, 0}, {12, 8}, {0, 8}, bitmap, {0, 0, 6, 4}, vcl::clRed);
    MapBitmapToQuad(bitmap, destRect, {0, 0}, {12, 0}, {12, 8}, {0, 8}, bitmap, {0, 0, 6, 4}, vcl::clRed);
    EXPECT_EQ(PixelBytes(bitmap), PixelBytes(expected));
    EXPECT_EQ(PixelAt(bitmap, 11, 7), (std::vector<uint8_t>{5, 3, 100}));
}

TEST(RectTMap, OtherFormatsLeaveDestAndItsRectangleUnchanged)
{
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pfDevice}) {
        SCOPED_TRACE(int(format));
        vcl::TBitmap source, dest;
        source.SetPixelFormat(format);
        source.SetSize(8, 8);
        MakeNumbered(dest, TPixelFormat::pf24bit, 3, 2);
        const std::vector<uint8_t> before = PixelBytes(dest);
        TRect destRect{1, 2, 3, 4};
        MapBitmapToQuad(dest, destRect, {0, 0}, {8, 0}, {8, 8}, {0, 8}, source, {0, 0, 8, 8}, vcl::clRed);
        EXPECT_EQ(destRect, (TRect{1, 2, 3, 4}));
        EXPECT_EQ(dest.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(PixelBytes(dest), before);
    }
}

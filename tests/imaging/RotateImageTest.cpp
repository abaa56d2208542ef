/*
 * Checks how RotateImage and RotateBitmap turn and stretch pictures, mostly on a source whose
 * pixels hold their own coordinates, so that a result pixel tells which source pixel it shows.
 * Quarter turns and stretching are compared pixel for pixel, while a turn by 30 degrees is checked
 * against the inverse rotation within a tolerance. For transparent pictures the mask, the pixels
 * and a drawing onto a coloured target must agree. A source in a format that is not handled must
 * leave the destination as it was.
 */
#include "imaging/URotateImage.h"

#include "WarpFixtures.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace warpfixtures;
using vcl::TPixelFormat;
using vcl::TPoint;

namespace {

const std::vector<uint8_t> White{0xFF, 0xFF, 0xFF};
const std::vector<uint8_t> Black{0, 0, 0};

// The source pixel that a destination pixel of a turn by whole quarters shows.
using TQuarterMap = std::function<TPoint(int x, int y, int w, int h)>;

} // namespace

TEST(RotateImage, QuarterTurnsMovePixelsExactly)
{
    // Positive angles turn clockwise on the screen: after 90 degrees pixel (0, 0) shows {0, 3 - 1
    // - 0}, the bottom left source pixel (0, 2). The maps receive the size of the source, 5 by 3,
    // and not that of the result. The map for -90 is the one for 270.
    const struct {
        int angle;
        int width, height; // of the result
        TQuarterMap from;
    } cases[] = {
        {0, 5, 3, [](int x, int y, int, int) { return TPoint{x, y}; }},
        {90, 3, 5, [](int x, int y, int, int h) { return TPoint{y, h - 1 - x}; }},
        {180, 5, 3, [](int x, int y, int w, int h) { return TPoint{w - 1 - x, h - 1 - y}; }},
        {270, 3, 5, [](int x, int y, int w, int) { return TPoint{w - 1 - y, x}; }},
        {-90, 3, 5, [](int x, int y, int w, int) { return TPoint{w - 1 - y, x}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TSafetyBitmap source, dest;
        MakeCoordinates(source, 5, 3);
        // The size argument is that of the picture before the turn, so it stays {5, 3} even where
        // the result is 3 by 5.
        RotateImage(source, dest, c.angle, {5, 3});
        ASSERT_EQ(dest.Width(), c.width);
        ASSERT_EQ(dest.Height(), c.height);
        EXPECT_FALSE(dest.Transparent());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const TPoint s = c.from(x, y, 5, 3);
                EXPECT_EQ(PixelAt(dest, x, y), (std::vector<uint8_t>{uint8_t(s.X), uint8_t(s.Y), 100}))
                    << x << ", " << y;
            }
        }
    }
}

TEST(RotateImage, SizeStretchesThePictureInTheSameMapping)
{
    vcl::TBitmap source, dest;
    MakeCoordinates(source, 3, 2);
    // One source pixel covers 2 by 3 result pixels; pixel (5, 4), for instance, shows source pixel
    // (5 / 2, 4 / 3) = (2, 1).
    RotateBitmap(source, dest, 0, {6, 6}, vcl::clWhite);
    ASSERT_EQ(dest.Width(), 6);
    ASSERT_EQ(dest.Height(), 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(PixelAt(dest, x, y), (std::vector<uint8_t>{uint8_t(x / 2), uint8_t(y / 3), 100}))
                << x << ", " << y;
}

TEST(RotateImage, ThirtyDegreesGivesTheTurnedBoundingBoxAndTurnedPixels)
{
    vcl::TBitmap source, dest;
    MakeCoordinates(source, 20, 10);
    RotateBitmap(source, dest, 30, {20, 10}, vcl::clWhite);
    // Corners (0, 0), (17, 10), (12, 19), (-5, 9) after rounding.
    ASSERT_EQ(dest.Width(), 22);
    // The box spans x from -5 to 17 and y from 0 to 19, which gives 22 by 19.
    ASSERT_EQ(dest.Height(), 19);
    // The corners of the box lie outside the turned picture and show the background colour passed
    // in.
    for (auto [x, y] : {std::pair{0, 0}, {21, 0}, {0, 18}, {21, 18}})
        EXPECT_EQ(PixelAt(dest, x, y), White) << x << ", " << y;

    // Every pixel showing the picture shows the source point that the exact inverse
    // turn gives for its centre, within a pixel (the corners were rounded).
    const double angle = 30 * std::numbers::pi / 180;
    int shown = 0;
    for (int y = 0; y < 19; ++y) {
        for (int x = 0; x < 22; ++x) {
            const std::vector<uint8_t> p = PixelAt(dest, x, y);
            // The third byte of a picture pixel is 100, so a white pixel can only be background.
            if (p == White)
                continue;
            ++shown;
            ASSERT_EQ(p[2], 100);
            // The leftmost corner is at x = -5, which puts the turn's centre 5 pixels from the
            // left edge of the box; adding 0.5 takes the middle of the pixel.
            const double dx = x + 0.5 - 5, dy = y + 0.5; // relative to the turn's centre
            const double sx = dx * std::cos(angle) + dy * std::sin(angle);
            const double sy = -dx * std::sin(angle) + dy * std::cos(angle);
            EXPECT_NEAR(p[0] + 0.5, sx, 1.2) << x << ", " << y;
            EXPECT_NEAR(p[1] + 0.5, sy, 1.2) << x << ", " << y;
        }
    }
    // 20 x 10 pixels keep their area when turned; the tolerance allows for the pixels along the
    // slanted edges.
    EXPECT_NEAR(shown, 200, 25); // the picture's area
}

TEST(RotateImage, TheMaskOfATransparentPictureTurnsWithIt)
{
    // At 0 degrees there is no surround and only the key colour is hidden; at 30 degrees the white
    // surround has to be masked too.
    for (int angle : {0, 30}) {
        SCOPED_TRACE(angle);
        TSafetyBitmap source, dest;
        MakeCoordinates(source, 20, 10);
        // The transparent colour fills the left quarter.
        const vcl::TColor key = vcl::RGB(200, 0, 0);
        for (int y = 0; y < 10; ++y) {
            uint8_t* row = source.ScanLine(y);
            // The bytes are stored as blue, green, red, so this writes the key colour. The
            // remaining pixels keep 100 as their third byte and cannot match it.
            for (int x = 0; x < 5; ++x) {
                row[x * 3] = 0;
                row[x * 3 + 1] = 0;
                row[x * 3 + 2] = 200;
            }
        }
        source.SetTransparentColor(key);
        source.SetTransparent(true);
        RotateImage(source, dest, angle, {20, 10});
        EXPECT_TRUE(dest.Transparent());
        EXPECT_FALSE(dest.MaskedImage().MaskStale()); // the turned mask, not one made from a colour
        vcl::TBitmap mask;
        dest.GetMask(&mask);
        ASSERT_EQ(mask.Width(), dest.Width());
        ASSERT_EQ(mask.Height(), dest.Height());

        // Drawn onto blue, the surround and the key-coloured quarter leave the blue.
        vcl::TBitmap target;
        target.SetPixelFormat(TPixelFormat::pf24bit);
        target.SetSize(dest.Width(), dest.Height());
        target.Canvas()->Brush()->SetColor(vcl::clBlue);
        target.Canvas()->FillRect(vcl::TRect{0, 0, dest.Width(), dest.Height()});
        target.Canvas()->Draw(0, 0, &dest);

        const std::vector<uint8_t> keyPixel{0, 0, 200};
        const std::vector<uint8_t> bluePixel{0xFF, 0, 0};
        int transparent = 0;
        for (int y = 0; y < dest.Height(); ++y) {
            for (int x = 0; x < dest.Width(); ++x) {
                const std::vector<uint8_t> p = PixelAt(dest, x, y);
                // The result's own colours tell which pixels must be hidden, and the mask has to
                // be white exactly there and black over the visible picture.
                const bool hidden = p == White || p == keyPixel;
                transparent += hidden;
                EXPECT_EQ(PixelAt(mask, x, y), hidden ? White : Black) << x << ", " << y;
                EXPECT_EQ(PixelAt(target, x, y), hidden ? bluePixel : p) << x << ", " << y;
            }
        }
        EXPECT_GE(transparent, 50); // at least the key-coloured quarter
        if (angle == 30) {
            EXPECT_EQ(PixelAt(target, 0, dest.Height() - 1), bluePixel); // a corner of the surround
        }
    }
}

TEST(RotateImage, UnhandledFormatsLeaveDestUnchanged)
{
    TSafetyBitmap source, dest;
    source.SetPixelFormat(TPixelFormat::pf4bit);
    source.SetSize(6, 4);
    // Only the source is transparent, so the flag would show up in dest if it were copied for a
    // format that is not turned.
    source.SetTransparent(true);
    MakeNumbered(dest, TPixelFormat::pf24bit, 2, 3);
    const std::vector<uint8_t> before = PixelBytes(dest);
    RotateImage(source, dest, 30, {6, 4});
    EXPECT_FALSE(dest.Transparent());
    EXPECT_EQ(dest.Width(), 2);
    EXPECT_EQ(PixelBytes(dest), before);
}

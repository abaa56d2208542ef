/*
 * Paints background objects onto an off-screen page and checks the colours that land at chosen
 * logical points, for the frame, the face shape, the fill and the blend. MakeBackground supplies a
 * prepared object, a test changes its colour specs, ratio or blend picture, and TShapePage draws
 * it at one or more scale divisors. Probes stay in logical units whatever the divisor, so one set
 * of expectations serves several scales. The last test instead compares a picture painted whole
 * with the same one painted in two halves.
 */
#include "document/creator/TestBackImageObjects.h"

#include <gtest/gtest.h>

namespace {

using LOBackImagePaintTest = BackImageFixture;

// Written as QRgb with red in the highest byte and no alpha, so the equality checks need At() to
// deliver pixels without alpha too.
constexpr QRgb PageRed = 0xFF0000;
constexpr QRgb PageBlue = 0x0000FF;
constexpr QRgb PageGreen = 0x00FF00;

} // namespace

TEST_F(LOBackImagePaintTest, TheFrameRingsTheFaceAndTheHoleStaysWhite)
{
    struct Probe {
        int x;
        int y;
        QRgb expected;
    };
    // Logical points on a doughnut at (0, 0) with a 30-unit frame; hole 410 across.
    const Probe probes[] = {
        {600, 12, PageGreen},   // inside the ring at the top
        {600, 80, PageBlue},    // below the ring
        {12, 600, PageGreen},   // the ring on the left
        {1188, 600, PageGreen}, // and on the right
        {600, 405, PageWhite},  // the hole, 410 across
        {600, 385, PageBlue},   // just above the hole
        {40, 40, PageWhite},    // the corner outside the circle
    };
    // The hole's radius is 205 around the centre 600, so its upper edge lies at 395: 405 falls in
    // the hole and 385 still on the face. At divisor 3 that margin of 10 units is about 3 pixels,
    // enough to keep the probes clear of the edges.
    for (const int divisor : {1, 3}) {
        const auto back = MakeBackground(TFaceShape::fsDoughnut, 30);
        TShapePage page(1200 / divisor, 1200 / divisor, divisor);
        page.Draw(*back);
        for (const Probe& p : probes)
            EXPECT_EQ(page.At(p.x, p.y), p.expected) << divisor << " at " << p.x << "," << p.y;
    }
}

TEST_F(LOBackImagePaintTest, TheFaceFollowsTheObjectAndWithoutFrameOnlyTheFillShows)
{
    // With 100 as the last argument the face covers 100 to 1300 both ways, so 110 and 1290 lie
    // inside and 50 and 1340 outside. The frame width 0 lets the fill show right up to the edge.
    const auto back = MakeBackground(TFaceShape::fsRect, 0, 100);
    TShapePage page(1400, 1400, 2);
    page.Draw(*back);
    EXPECT_EQ(page.At(110, 110), PageBlue);
    EXPECT_EQ(page.At(1290, 1290), PageBlue);
    EXPECT_EQ(page.At(50, 600), PageWhite);
    EXPECT_EQ(page.At(1340, 600), PageWhite);
}

TEST_F(LOBackImagePaintTest, TheBlendPictureDecidesWhereTheBlendColourShows)
{
    struct Case {
        vcl::TColor mask;
        int ratio;
        QRgb expected;
    };
    // White in the blend picture lets the blend colour through as far as the ratio allows, and
    // black keeps the fill. Ratio 0 therefore gives blue even under white.
    const Case cases[] = {
        {vcl::clWhite, 100, PageRed},
        {vcl::clBlack, 100, PageBlue},
        {vcl::clWhite, 0, PageBlue},
    };
    for (const Case& c : cases) {
        for (const int divisor : {1, 2}) {
            const auto back = MakeBackground(TFaceShape::fsRect, 0);
            back->BlendColor()->SetColor(BackRed);
            back->SetBlendRatio(c.ratio);
            SetPlainPicture(*back->BlendPicture(), c.mask);
            TShapePage page(1200 / divisor, 1200 / divisor, divisor);
            page.Draw(*back);
            // Two points near opposite corners and the centre show that the plain picture acts on
            // the whole face and not just on one part of it.
            for (const vcl::TPoint p : {vcl::TPoint{20, 20}, vcl::TPoint{600, 600}, vcl::TPoint{1150, 1150}})
                EXPECT_EQ(page.At(p.X, p.Y), c.expected) << c.ratio << " " << divisor << " at " << p.X << "," << p.Y;
        }
    }
}

TEST_F(LOBackImagePaintTest, AHalfRatioMixesTheColours)
{
    const auto back = MakeBackground(TFaceShape::fsRect, 0);
    back->BlendColor()->SetColor(BackRed);
    back->SetBlendRatio(50);
    SetPlainPicture(*back->BlendPicture(), vcl::clWhite);
    TShapePage page(600, 600, 2);
    page.Draw(*back);
    const QRgb mixed = page.At(600, 600);
    // Half of 255 is 127.5, so red and blue may each round either way; the tolerance of 3 absorbs
    // that. Neither colour holds any green, so that channel must be exactly 0.
    EXPECT_NEAR(qRed(mixed), 128, 3);
    EXPECT_NEAR(qBlue(mixed), 127, 3);
    EXPECT_EQ(qGreen(mixed), 0);
}

TEST_F(LOBackImagePaintTest, ABlendOfGradationsIsTheSameWhetherPaintedWholeOrInClippedParts)
{
    // Repaint regions and print bands clip the painting: both gradations still run over
    // the whole fill rectangle, and each part lands where it belongs.
    const auto back = MakeBackground(TFaceShape::fsRect, 0);
    back->FillColor()->SetKind(TColorSpecKind::cskGradation);
    back->BlendColor()->SetKind(TColorSpecKind::cskGradation);
    back->BlendColor()->SetGradAngle(0);
    back->SetBlendRatio(50);
    SetPlainPicture(*back->BlendPicture(), vcl::clWhite);
    for (const int divisor : {1, 3}) {
        const QImage whole = PaintedWhole(*back, 1200, 1200, divisor);
        // Two flat pictures would match as well, so the opposite corners must differ before the
        // comparison below proves anything.
        ASSERT_NE(whole.pixel(0, 0), whole.pixel(whole.width() - 1, whole.height() - 1)) << "no gradation shows";
        // A gradation that varies along one axis can survive a split along the other even if it
        // restarts in each part, so both directions are tried.
        for (const bool splitX : {true, false})
            EXPECT_TRUE(PaintedInHalves(*back, 1200, 1200, divisor, splitX) == whole)
                << "scale 1/" << divisor << (splitX ? " split across X" : " split across Y");
    }
}

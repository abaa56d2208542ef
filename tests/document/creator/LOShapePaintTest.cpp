/*
 * Renders shapes and compares single pixels with the expected colours. Probe points are written
 * for the upright shape and turned along with it, so one table serves several angles, and the
 * shared check repeats the drawing at full and half scale. Shapes without a site cover plain
 * geometry, while the zoomed-out tests need the fixture's site, whose scale affects the frame
 * width. Probes keep a few units away from the edges, which leaves room for rounding.
 */
#include "document/creator/TestShapeObjects.h"

#include "document/draw/UDOUtil.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULORect.h"

#include "imaging/UTransformer.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using LOShapePaintTest = ShapeObjectFixture;

// clRed and clBlue as pixels.
constexpr QRgb PixRed = 0xFF0000;
// VCL colours hold red in the lowest byte and QRgb holds it in the third, so clRed and clBlue
// can't be compared with pixels directly.
constexpr QRgb PixBlue = 0x0000FF;

// A point of the unturned shape, where it lands turned by Angle about Centre.
vcl::TPoint Turned(vcl::TPoint p, int angle, const vcl::TPoint& centre)
{
    // Uses the rotator of the drawing code, so the probes turn in the same direction as the
    // shapes. With 90 degrees about (350, 350) the point (350, 252) lands on (448, 350).
    TRotator rotator;
    rotator.Center = centre;
    rotator.SetAngle(angle);
    rotator.TransformPoint(p);
    return p;
}

// One expected pixel. The point is in logical units, so it doesn't depend on the scale of the
// page.
struct TProbe {
    vcl::TPoint at; // unturned logical point
    QRgb colour;
};

// Renders Obj at both scales and checks the probes turned by Angle about Centre.
void ExpectProbes(TDrawObject& obj, int angle, const vcl::TPoint& centre, const std::vector<TProbe>& probes,
                  const char* what)
{
    for (const int divisor : {1, 2}) {
        // The page has fewer pixels at half scale but covers the same 700 x 700 logical units, so
        // the probes stay valid. A new page for each scale keeps the first drawing out of the
        // second.
        TShapePage page(700 / divisor, 700 / divisor, divisor);
        page.Draw(obj);
        for (const TProbe& probe : probes) {
            const vcl::TPoint p = Turned(probe.at, angle, centre);
            EXPECT_EQ(page.At(p.X, p.Y), probe.colour)
                << what << " angle " << angle << " scale 1/" << divisor << " at " << probe.at.X << "," << probe.at.Y;
        }
    }
}

} // namespace

TEST_F(LOShapePaintTest, ARectangleShowsItsFrameCentredOnTheOutlineOverItsInside)
{
    for (const bool round : {false, true})
        for (const int angle : {0, 30, 90}) {
            TLORect rect(nullptr);
            rect.SetLogRect({200, 250, 500, 450});
            rect.SetFrameWidth(20);
            rect.FrameColor()->SetColor(vcl::clRed);
            rect.FillColor()->SetColor(vcl::clBlue);
            rect.SetFillInside(true);
            rect.SetRoundRect(round);
            rect.SetAngle(angle);
            // The frame of 20 covers 10 on both sides of the outline: 240 to 260 at the top and
            // 190 to 210 at the left. Probes at 252 and 246 therefore fall on it and 230 misses
            // it. They sit in the middle of the sides, clear of rounded corners.
            ExpectProbes(rect, angle, {350, 350},
                         {{{350, 350}, PixBlue},   // inside
                          {{350, 252}, PixRed},    // frame, inner half
                          {{350, 246}, PixRed},    // frame, outer half
                          {{350, 230}, PageWhite}, // beyond the frame
                          {{204, 350}, PixRed}},
                         round ? "round" : "square");
        }
}

TEST_F(LOShapePaintTest, ACircleFillsItsEllipseAndLeavesTheCorners)
{
    for (const int angle : {0, 30, 90}) {
        TLOCircle circle(nullptr);
        circle.SetLogRect({150, 250, 550, 450});
        circle.SetFrameWidth(16);
        circle.FrameColor()->SetColor(vcl::clRed);
        circle.FillColor()->SetColor(vcl::clBlue);
        circle.SetFillInside(true);
        circle.SetAngle(angle);
        // The half axes are 200 and 100. (170, 270) gives 0.81 + 0.64, more than 1, so it is
        // outside the ellipse though inside the rectangle. The frame of 16 covers 242 to 258 at
        // the top, so 252 is on it and 236 is not.
        ExpectProbes(circle, angle, {350, 350},
                     {{{350, 350}, PixBlue}, {{350, 252}, PixRed}, {{154, 350}, PixRed}, {{170, 270}, PageWhite},
                      {{350, 236}, PageWhite}},
                     "circle");
    }
}

TEST_F(LOShapePaintTest, AFrameAsWideAsTheRectangleHidesTheInside)
{
    TLORect rect(nullptr);
    rect.SetLogRect({100, 100, 120, 300});
    rect.SetFrameWidth(20);
    rect.FrameColor()->SetColor(vcl::clRed);
    rect.FillColor()->SetColor(vcl::clBlue);
    rect.SetFillInside(true);
    // The frame reaches 10 inwards from both sides of a rectangle only 20 wide, so the halves meet
    // at x = 110 and nothing of the inside remains.
    EXPECT_FALSE(rect.PaintsInside());
    TShapePage page(400, 400);
    page.Draw(rect);
    // The band covers x = 90 to 130. The probes take its middle and a point in each outer half,
    // where red shows that the frame isn't clipped to the rectangle.
    for (const vcl::TPoint p : {vcl::TPoint{110, 200}, vcl::TPoint{95, 200}, vcl::TPoint{125, 200}})
        EXPECT_EQ(page.At(p.X, p.Y), PixRed) << p.X;
    // Without frame, only the inside is painted, edge to edge.
    rect.SetFrameWidth(0);
    TShapePage inside(400, 400);
    inside.Draw(rect);
    // One unit inside the left edge is painted and two units outside are not, so without a frame
    // the fill neither shrinks nor spreads.
    EXPECT_EQ(inside.At(101, 200), PixBlue);
    EXPECT_EQ(inside.At(98, 200), PageWhite);
}

TEST_F(LOShapePaintTest, AThinFrameStaysTwoPixelsWideWithinItsBoundsOnAZoomedOutSiteButACircleKeepsItsWidth)
{
    Site->Scaler()->SetScale(25);
    auto* rect = new TLORect(Site);
    rect->SetLogRect({100, 100, 300, 300});
    rect->SetFrameWidth(1);
    rect->FrameColor()->SetColor(vcl::clRed);
    Site->AddObject(rect);
    auto* circle = new TLOCircle(Site);
    circle->SetLogRect({100, 100, 300, 300});
    circle->SetFrameWidth(1);
    circle->FrameColor()->SetColor(vcl::clRed);
    Site->AddObject(circle);
    // Two pixels of the zoomed-out site are E units. The bounds reach FrameWidth div 2
    // (here 0) beyond the outline, so the band runs E inward from there.
    const int e = GetVisiblePenWidth(rect, 1);
    // The probes below step 1 or 2 units around the band's edges, which needs a band at least this
    // wide to tell inside from outside.
    ASSERT_GE(e, 4);
    for (const bool roundCorners : {false, true}) {
        rect->SetRoundRect(roundCorners);
        TShapePage page(400, 400);
        page.Draw(*rect);
        EXPECT_EQ(page.At(100, 200), PixRed) << roundCorners;
        // With E = 8, for example, the band runs from 100 to 108: 106 is red and 109 white. The
        // probe at 96 would be red if the widened frame were centred on the outline, reaching
        // outside the bounds.
        EXPECT_EQ(page.At(100 + e - 2, 200), PixRed) << roundCorners;
        EXPECT_EQ(page.At(100 + e + 1, 200), PageWhite) << roundCorners;
        EXPECT_EQ(page.At(100 - e / 2, 200), PageWhite) << roundCorners;
    }
    TShapePage round(400, 400);
    round.Draw(*circle);
    EXPECT_EQ(round.At(100, 200), PixRed);
    // A circle frame widened to E and centred would reach E - E / 2 inwards. With E = 8 that is up
    // to 104, so white at 103 shows that the circle kept its stored width.
    EXPECT_EQ(round.At(100 + e - e / 2 - 1, 200), PageWhite);
}

TEST_F(LOShapePaintTest, ALineIsABandOfItsWidthWithRoundEnds)
{
    for (const int angle : {0, 30, 90}) {
        TLOLine line(nullptr);
        line.SetStartPoint({200, 350});
        line.SetEndPoint({500, 350});
        line.SetLineWidth(30);
        line.LineColor()->SetColor(vcl::clRed);
        // The angle has to come after the endpoints: it turns them about their middle, (350, 350),
        // and setting them later would determine the angle anew.
        line.SetAngle(angle);
        // Half the width is 15. (188, 338) is 12 off in both directions from the start, a distance
        // of 17, so a square end would paint it and a round one doesn't. 512 is within the end's
        // radius, 518 beyond it.
        ExpectProbes(line, angle, {350, 350},
                     {{{350, 350}, PixRed}, {{350, 362}, PixRed}, {{350, 372}, PageWhite}, {{190, 350}, PixRed},
                      {{188, 338}, PageWhite}, {{512, 350}, PixRed}, {{518, 350}, PageWhite}},
                     "line");
    }
}

TEST_F(LOShapePaintTest, AGradationLineIsTheSameWhetherRepaintedWholeOrInBands)
{
    // The gradation runs over the line's bounds, whatever part of the site a paint is
    // clipped to.
    Site->SetLogSize(800, 600);
    Site->Scaler()->SetScale(25);
    auto* line = new TLOLine(Site);
    line->SetStartPoint({100, 150});
    line->SetEndPoint({700, 450});
    line->SetLineWidth(81);
    line->LineColor()->SetKind(TColorSpecKind::cskGradation);
    Site->AddObject(line);
    for (const int angle : {0, 270}) {
        line->LineColor()->SetGradAngle(angle);
        const QImage whole = SiteInBands(0);
        // At a quarter of the size the line's middle (400, 300) is the pixel (100, 75). The check
        // keeps two blank images from passing as equal; the mask drops the alpha byte.
        ASSERT_NE(whole.pixel(100, 75) & 0xFFFFFF, PageWhite) << "the line's middle is painted";
        // A gradation fitted to the clipped area instead would start anew in the bands and give
        // other colours than the single pass.
        EXPECT_TRUE(SiteInBands(7) == whole) << angle;
    }
}

TEST_F(LOShapePaintTest, ACurveBendsTowardsItsBulge)
{
    for (const int angle : {0, 30, 90}) {
        TLOCurve curve(nullptr);
        curve.SetStartPoint({200, 400});
        curve.SetEndPoint({500, 400});
        curve.SetBulge(100);
        curve.SetLineWidth(20);
        curve.LineColor()->SetColor(vcl::clBlue);
        curve.SetAngle(angle);
        // The arc's middle is painted, the chord's middle 100 units off it is not.
        vcl::TPoint middle;
        // The points are asked for after the curve has been turned, so they already include the
        // angle.
        curve.GetBulgePoint(middle);
        vcl::TPoint start;
        vcl::TPoint end;
        curve.GetStartPoint(start);
        curve.GetEndPoint(end);
        const vcl::TPoint chordMiddle{(start.X + end.X) / 2, (start.Y + end.Y) / 2};
        // Angle 0 leaves the probes where they are, since turning them again would move them off
        // the arc. The centre then plays no part.
        ExpectProbes(curve, 0, {}, {{middle, PixBlue}, {chordMiddle, PageWhite}}, "curve");
    }
}

TEST_F(LOShapePaintTest, ADecoratedLineRepeatsItsPatternAlongTheBand)
{
    // A pattern whose left half is red and right half blue.
    TSafetyBitmap pattern;
    pattern.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    pattern.SetSize(40, 20);
    pattern.Canvas()->Brush()->SetColor(vcl::clRed);
    // The right edge is exclusive, so the two fills meet at x = 20 without a gap or an overlap.
    pattern.Canvas()->FillRect({0, 0, 20, 20});
    pattern.Canvas()->Brush()->SetColor(vcl::clBlue);
    pattern.Canvas()->FillRect({20, 0, 40, 20});
    for (const int angle : {0, 30, 90}) {
        TLODecoLine line(nullptr);
        line.Image()->SetGraphic(&pattern);
        line.SetStartPoint({200, 350});
        line.SetEndPoint({500, 350});
        line.SetLineWidth(50);
        // Turned last, after the endpoints that define the middle. Along the unturned line a copy
        // takes 100 units, red for 50 and blue for 50, so 225 is red, 275 blue, 325 red again and
        // 475 blue. The probe 40 off the axis is beyond half the width of 25.
        line.SetAngle(angle);
        // 300 x 20 div (40 x 50) = 3 copies of 100 units: red, blue, red, blue, ...
        ExpectProbes(line, angle, {350, 350},
                     {{{225, 350}, PixRed}, {{275, 350}, PixBlue}, {{325, 350}, PixRed}, {{475, 360}, PixBlue},
                      {{350, 390}, PageWhite}},
                     "decorated");
    }
}

TEST_F(LOShapePaintTest, TranslucentShapesAreBlendedThroughTheirMasks)
{
    TLORect rect(nullptr);
    rect.SetLogRect({100, 100, 300, 300});
    rect.SetFrameWidth(20);
    rect.FrameColor()->SetColor(vcl::clRed);
    rect.FillColor()->SetColor(vcl::clBlue);
    rect.SetFillInside(true);
    TLOLine line(nullptr);
    line.SetStartPoint({100, 400});
    line.SetEndPoint({300, 400});
    line.SetLineWidth(20);
    line.LineColor()->SetColor(vcl::clRed);
    // The list type is spelled out because pointers to two different classes give no common type
    // to deduce.
    for (TLabelObject* obj : std::initializer_list<TLabelObject*>{&rect, &line}) {
        obj->SetBlendRatio(50);
        // Makes sure the shapes really take the blending path before their colours are judged.
        ASSERT_TRUE(obj->NeedsBlend());
    }
    TShapePage page(500, 500);
    page.Draw(rect);
    page.Draw(line);
    // Half of red over a white page is (255, 128, 128) and half of blue is (128, 128, 255), so
    // green is 128 in both cases. The margin of 20 allows for rounding in the mask and the blend.
    const auto half = [](QRgb p, int r, int b) {
        return std::abs(qRed(p) - r) < 20 && std::abs(qBlue(p) - b) < 20 && std::abs(qGreen(p) - 128) < 20;
    };
    EXPECT_TRUE(half(page.At(100, 200), 255, 128)) << std::hex << page.At(100, 200);
    EXPECT_TRUE(half(page.At(200, 200), 128, 255)) << std::hex << page.At(200, 200);
    EXPECT_TRUE(half(page.At(200, 400), 255, 128)) << std::hex << page.At(200, 400);
    // Both points lie outside the shapes, 40 above the rectangle and 30 below the line's axis.
    // They have to stay pure white, as the masks must keep the blend from tinting the
    // surroundings.
    EXPECT_EQ(page.At(200, 60), PageWhite);
    EXPECT_EQ(page.At(200, 430), PageWhite);
}

/*
 * Checks where a text object lies on its page: how its frame is fitted, turned, resized and bent,
 * and which points and bounds belong to it. The tests build their texts through the fixture, loose
 * with MakeText or on the fixture's Site with AddText, because a text off a site is not fitted.
 * Lengths that depend on the font come from the text's engine, and points that went through a
 * rotation are compared with a tolerance of one or two units. Angles grow clockwise on the page,
 * whose y axis points down.
 */
#include "document/creator/TestTextObjects.h"

#include "document/draw/UCurveGhost.h"
#include "document/draw/URectGhost.h"

#include "foundation/UGeometry.h"

#include "platform/text/MathUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using LOTextGeometryTest = TextObjectFixture;

vcl::TRect EncloseBounds(TLOText& text)
{
    vcl::TRect r;
    text.GetEncloseBounds(r);
    return r;
}

// The corner or edge middle that stays put when the text is fitted, turned with the text.
vcl::TPoint TurnedAnchor(TLOText& text)
{
    // The top right corner is the fixed one only for horizontal text with Align 2 or vertical text
    // with Align 0.
    const vcl::TRect& r = text.LogRect();
    return TurnPoint(vcl::TPoint{r.Right, r.Top}, text.Angle(), RectCenter(r));
}

} // namespace

TEST_F(LOTextGeometryTest, AnAutoSizedTinyTextIsAtLeast20SquareAndKeepsItsAlignment)
{
    struct Case {
        int align;
        bool vertical;
        vcl::TRect fitted;
    };
    // The frame is 100 by 60. Align picks the side that stays along the line: horizontally 1 keeps
    // the middle x 90, giving 80 to 100; vertically it keeps the middle y 70, giving 60 to 80,
    // while the right edge stays at 140.
    const vcl::TRect frame{40, 40, 140, 100};
    const Case cases[] = {
        {0, false, {40, 40, 60, 60}},  {1, false, {80, 40, 100, 60}},  {2, false, {120, 40, 140, 60}},
        {0, true, {120, 40, 140, 60}}, {1, true, {120, 60, 140, 80}}, {2, true, {120, 80, 140, 100}},
    };
    for (const Case& c : cases) {
        // A 1-point character measures a few units each way.
        TLOText* text = AddText({QStringLiteral("あ")}, frame, 1);
        text->SetAlign(c.align);
        text->SetVertical(c.vertical);
        // SetVertical(true) has just turned the frame about its centre, from {40, 40, 140, 100} to
        // {60, 20, 120, 120}, so it is set again to start each case from the same place.
        text->SetLogRect(frame);
        text->SetAutoSize(true);
        text->AdjustSize();
        EXPECT_EQ(text->LogRect(), c.fitted) << c.align << " " << c.vertical;
        delete text;
    }
    // Off a site, and with a bulge, the frame stays; put on a site, the text fits.
    auto loose = MakeText({QStringLiteral("あ")}, frame, 1);
    loose->SetAutoSize(true);
    loose->AdjustSize();
    EXPECT_EQ(loose->LogRect(), frame);
    // No AdjustSize follows: joining the site is enough to fit a text whose AutoSize is already
    // on.
    Site->AddObject(loose.get());
    EXPECT_EQ(loose->LogRect(), (vcl::TRect{40, 40, 60, 60}));
    // The smart pointer still owns the text, so it leaves the site before the pointer destroys it.
    loose->SetParent(nullptr);
    TLOText* bent = AddText({QStringLiteral("あ")}, frame, 1);
    bent->SetBulge(30);
    bent->SetAutoSize(true);
    bent->AdjustSize();
    EXPECT_EQ(bent->LogRect(), frame);
}

TEST_F(LOTextGeometryTest, ATurnedAutoSizedTextKeepsItsAnchorOnThePage)
{
    // The frame starts far wider than high, so at 90 degrees a fit that ignored the angle would
    // visibly shift the corner on the page.
    TLOText* text = AddText({QStringLiteral("あいう")}, {0, 0, 400, 100});
    text->SetAlign(2);
    text->SetAngle(90);
    text->SetAutoSize(true);
    text->AdjustSize();
    const vcl::TPoint anchor = TurnedAnchor(*text);
    const int width = RectWidth(text->LogRect());
    // Both edits refit the text without a call to AdjustSize, and the anchor has to hold through
    // the two of them together.
    text->Text()->Clear();
    text->Text()->Add(QStringLiteral("あいうえおかき"));
    EXPECT_GT(RectWidth(text->LogRect()), width);
    const vcl::TPoint moved = TurnedAnchor(*text);
    // The frame and the turned point are whole numbers, so rounding may move the anchor by one
    // unit.
    EXPECT_LE(std::abs(moved.X - anchor.X), 1);
    EXPECT_LE(std::abs(moved.Y - anchor.Y), 1);
}

TEST_F(LOTextGeometryTest, EnclosingBoundsTakeTheOutlineAndTheShadowInPageDirections)
{
    auto text = MakeText({QStringLiteral("影")}, {100, 100, 300, 200}, 24);
    const int h = text->Engine()->GetLineHeight();
    // Shadow 8 is the offset pair (7, 7), and offsets are percentages of the line height: a line
    // of 100 units gives a shadow 7 units away.
    const int d = vcl::MulDiv(h, 7, 100);
    ASSERT_GT(d, 0);
    EXPECT_EQ(EncloseBounds(*text), (vcl::TRect{100, 100, 300, 200}));
    text->SetShadow(8);
    EXPECT_EQ(text->ShadowPixels(), (vcl::TPoint{d, d}));
    EXPECT_EQ(EncloseBounds(*text), (vcl::TRect{100, 100, 300 + d, 200 + d}));
    text->SetAngle(180);
    // The shadow does not turn with the text. Upside down it still falls to the right and below,
    // so the bounds match those at angle 0.
    EXPECT_EQ(EncloseBounds(*text), (vcl::TRect{100, 100, 300 + d, 200 + d}));
    text->SetAngle(0);
    text->SetShadow(0);
    text->SetOutLineWidth(10);
    // The width alone widens the bounds by 10 on each side; the outline itself is not switched on
    // here.
    EXPECT_EQ(EncloseBounds(*text), (vcl::TRect{90, 90, 310, 210}));
    // A bulged text encloses its arc band.
    text->SetOutLineWidth(0);
    text->SetBulge(60);
    const vcl::TRect arc = EncloseBounds(*text);
    // The chord runs at the frame's middle, y 150, and a bulge of 60 lifts the arc to y 90. The
    // bounds must reach at least half a line above that; they may be larger, hence the
    // inequalities.
    EXPECT_LE(arc.Top, 150 - 60 - h / 2);
    EXPECT_LE(arc.Left, 100);
    EXPECT_GE(arc.Right, 300);
}

TEST_F(LOTextGeometryTest, HitTestsFollowTheTurnedFrameOrTheArcBand)
{
    auto text = MakeText({QStringLiteral("あいうえお")}, {100, 100, 300, 200}, 24);
    struct Case {
        int angle;
        vcl::TPoint p;
        bool hit;
    };
    // Left and top edges belong to the frame, right and bottom do not. At 90 degrees the frame
    // covers x 150 to 250 and y 50 to 250. The last point lies 99 units off the long axis at 45
    // degrees, beyond the half height of 50; turned the other way it would be inside, so the case
    // also fixes the direction of turning.
    const Case cases[] = {
        {0, {100, 100}, true},  {0, {299, 199}, true},  {0, {300, 150}, false}, {0, {150, 200}, false},
        {90, {200, 60}, true},  {90, {120, 150}, false}, {45, {200, 150}, true}, {45, {105, 195}, false},
    };
    for (const Case& c : cases) {
        text->SetAngle(c.angle);
        EXPECT_EQ(text->HitTest(c.p), c.hit) << c.angle << " (" << c.p.X << "," << c.p.Y << ")";
    }
    text->SetAngle(0);
    text->SetBulge(80);
    // The arc over the chord (100,150)-(300,150) rises to y = 70; the block hangs below it.
    const int h = text->Engine()->GetLineHeight();
    EXPECT_TRUE(text->HitTest({200, 70 + h / 2}));
    // This point is inside the frame, which a bent text no longer uses for hits.
    EXPECT_FALSE(text->HitTest({200, 160}));
    EXPECT_FALSE(text->HitTest({200, 20}));
    // A chord too short for an arc counts as hit everywhere.
    text->SetLogRect({100, 100, 100, 200});
    EXPECT_TRUE(text->HitTest({0, 0}));
}

TEST_F(LOTextGeometryTest, ResizingScalesATurnedTextAndKeepsTheOutlineOfAStraightOne)
{
    auto text = MakeText({QStringLiteral("あ")}, {0, 0, 200, 100});
    text->SetOutLineWidth(10);
    // The requested size includes the outline: 420 less 10 on both sides is 400, and 220 gives
    // 200.
    text->SetEncloseSize(420, 220);
    EXPECT_EQ(text->LogRect(), (vcl::TRect{0, 0, 400, 200}));
    text->SetOutLineWidth(0);
    text->SetAngle(90);
    const vcl::TRect e = EncloseBounds(*text);
    // At 90 degrees the 400 by 200 frame encloses 200 by 400. The factors 1/2 and 2 apply to the
    // frame's own width and height without being swapped, giving 200 by 400.
    text->SetEncloseSize(RectWidth(e) / 2, RectHeight(e) * 2);
    EXPECT_EQ(RectWidth(text->LogRect()), 200);
    EXPECT_EQ(RectHeight(text->LogRect()), 400);
}

TEST_F(LOTextGeometryTest, EndingAChordEditTurnsTheFrameOntoTheChord)
{
    struct Case {
        bool vertical;
        vcl::TPoint p1, p2;
        vcl::TRect frame;
        int angle;
    };
    // The chord's length becomes the frame's extent along the line and its middle the frame's
    // centre. From (0, 0) to (100, 100) it is 141.4 long, so x runs from 50 - 70.7 to 50 + 70.7,
    // rounded to -21 and 121. A vertical text reads downwards, so a chord going straight down is
    // angle 0.
    const Case cases[] = {
        {false, {0, 0}, {100, 100}, {-21, 0, 121, 100}, 45},
        {false, {200, 50}, {0, 50}, {0, 0, 200, 100}, 180},
        {true, {50, 0}, {50, 300}, {0, 0, 100, 300}, 0},
    };
    // The curve ghost that draws a new object sets the points without beginning an edit.
    for (const bool began : {true, false}) {
        for (const Case& c : cases) {
            auto text = MakeText({QStringLiteral("あ")}, {0, 0, 200, 100});
            if (c.vertical) {
                text->SetVertical(true);
                text->SetLogRect({0, 0, 100, 200});
            }
            text->SetAutoSize(true);
            if (began)
                text->BeginBulgeEdit();
            text->SetStartPoint(c.p1);
            text->SetEndPoint(c.p2);
            if (began) {
                vcl::TPoint p;
                text->GetStartPoint(p);
                EXPECT_EQ(p, c.p1);
            }
            text->EndBulgeEdit();
            // Ending the edit switches AutoSize off, as a later fit would pull the frame away from
            // the chord just set.
            EXPECT_FALSE(text->AutoSize());
            EXPECT_EQ(text->LogRect(), c.frame) << began << " " << c.p2.X << "," << c.p2.Y;
            EXPECT_EQ(text->Angle(), c.angle) << began << " " << c.p2.X << "," << c.p2.Y;
            vcl::TPoint start;
            vcl::TPoint end;
            text->GetChord(start, end);
            // The chord is worked out again from the rounded frame and angle, so it may miss the
            // edited points slightly.
            EXPECT_LE(std::abs(start.X - c.p1.X) + std::abs(start.Y - c.p1.Y), 2);
            EXPECT_LE(std::abs(end.X - c.p2.X) + std::abs(end.Y - c.p2.Y), 2);
        }
    }
}

TEST_F(LOTextGeometryTest, TheBulgeHandleBendsTheTextAndSmallBulgesSnapStraight)
{
    struct Case {
        int bulge;
        QPoint to;
        int expected;
    };
    // The chord runs from (50, 75) to (150, 75); a positive bulge rises above it.
    const Case cases[] = {{0, {100, 25}, 50}, {0, {100, 45}, 0}, {60, {100, 45}, 0}, {60, {100, 25}, 50}};
    for (const Case& c : cases) {
        TLOText* text = AddText({QStringLiteral("あいう")}, {50, 60, 150, 90});
        text->SetBulge(c.bulge);
        text->SetSelected(true);
        Site->UpdatePivots();
        vcl::TPoint handle;
        // The handle's place depends on the starting bulge, so it is asked for and not assumed.
        text->GetBulgePoint(handle);
        Drag(QPoint(handle.X, handle.Y), c.to);
        EXPECT_EQ(text->Bulge(), c.expected) << c.bulge << " to " << c.to.y();
        // The chord is where it was: frame and angle come back from the edited points.
        EXPECT_EQ(text->LogRect(), (vcl::TRect{50, 60, 150, 90})) << c.bulge << " to " << c.to.y();
        EXPECT_EQ(text->Angle(), 0);
        delete text;
    }
}

TEST_F(LOTextGeometryTest, ABulgedTextTurnsAboutTheCentreOfItsBounds)
{
    auto text = MakeText({QStringLiteral("あいう")}, {100, 100, 300, 160});
    text->SetBulge(80);
    // The bulge rises above the frame, so the centre of the bounds is not the frame's centre and
    // RotateTo has to move the frame to keep it in place.
    const vcl::TPoint before = RectCenter(EncloseBounds(*text));
    text->RotateTo(90);
    EXPECT_EQ(text->Angle(), 90);
    const vcl::TPoint after = RectCenter(EncloseBounds(*text));
    EXPECT_LE(std::abs(after.X - before.X), 2);
    EXPECT_LE(std::abs(after.Y - before.Y), 2);
    // A straight text turns about its frame's centre.
    text->SetBulge(0);
    const vcl::TRect frame = text->LogRect();
    text->RotateTo(30);
    EXPECT_EQ(text->LogRect(), frame);
}

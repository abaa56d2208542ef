/*
 * Drives curve objects with simulated mouse input and checks the handles, the ghosts and the
 * points that result. A press on a handle makes a ghost holding a work copy, moves change that
 * copy, and the release writes it back to the curve as an undo step. The tests cover dragging the
 * chord's ends, bending the arc freely or in circle mode, and drawing a new curve. Modifier keys
 * and MoveSettings.CircumMove choose between the modes.
 */
#include "document/draw/TestGhostObjects.h"

#include "document/draw/ULabelObject.h"

#include "foundation/UWatchedPtr.h"

#include "imaging/UCurveUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using CurveGhostTest = EditGhostFixture;

namespace {

// An arc over the horizontal chord (50, 75)-(150, 75) bulging up to (100, 50).
constexpr vcl::TPoint ArcStart{50, 75};
// Y grows downwards, so this lies 25 units above the middle of the chord, (100, 75), which is also
// the centre of the site.
constexpr vcl::TPoint ArcBulge{100, 50};
constexpr vcl::TPoint ArcEnd{150, 75};

// Gives the radius of a point in circle mode, where the circle lies round the site's centre.
double DistanceFromSiteCentre(const vcl::TPoint& p)
{
    return std::hypot(p.X - 100.0, p.Y - 75.0);
}

} // namespace

class CurveDragTest : public EditGhostFixture {
protected:
    // Selecting the curve and updating the pivots puts the handles in place for a press. The site
    // owns the curve; tests that loop delete it after each case so that the next one starts with a
    // single arc.
    TTestCurve* AddArc()
    {
        auto* curve = new TTestCurve(Site);
        curve->SetCurve(ArcStart, ArcBulge, ArcEnd);
        Site->AddObject(curve);
        curve->SetSelected(true);
        Site->UpdatePivots();
        return curve;
    }
};

TEST_F(CurveGhostTest, ACurveGetsStartEndAndBulgeHandlesAndTheirGhosts)
{
    auto* curve = new TTestCurve(Site);
    curve->SetCurve(ArcStart, ArcBulge, ArcEnd);
    Site->AddObject(curve);
    curve->SetSelected(true);
    Site->UpdatePivots();
    ASSERT_EQ(PivotCount(), 3);
    // On a horizontal chord the end handles show the left-right cursor and the bulge handle the
    // up-down one. The round flag tells the pivot class: TBulgePivot when set, TLabelPivot when
    // not.
    const struct {
        int index;
        vcl::TPoint at;
        vcl::TCursor cursor;
        bool round;
    } handles[] = {{StartPivotIndex, ArcStart, vcl::crSizeWE, false},
                   {EndPivotIndex, ArcEnd, vcl::crSizeWE, false},
                   {BulgePivotIndex, ArcBulge, vcl::crSizeNS, true}};
    for (const auto& h : handles) {
        const std::vector<TPivot*> pivots = PivotsWithIndex(h.index);
        ASSERT_EQ(pivots.size(), 1u) << h.index;
        EXPECT_EQ(CentreOf(pivots[0]), QPoint(h.at.X, h.at.Y));
        EXPECT_EQ(pivots[0]->Cursor(), h.cursor);
        EXPECT_EQ(dynamic_cast<TBulgePivot*>(pivots[0]) != nullptr, h.round);
        EXPECT_EQ(dynamic_cast<TLabelPivot*>(pivots[0]) != nullptr, !h.round);
    }

    const std::pair<int, const char*> ghosts[] = {{-2, "create"}, {-1, "move"}, {10, "curve"}, {12, "curve"}};
    for (const auto& [index, kind] : ghosts) {
        auto* each = new TTestCurve(Site);
        // Watches the curve, because clearing the ghosts may free it.
        const TWatchedPtr<TDrawObject> watch(each);
        EXPECT_TRUE(DesignerList->CreateGhost(each, index));
        ASSERT_EQ(GhostList->Count(), 1);
        QString made = QStringLiteral("move");
        // The create ghost is tested first, so a ghost that also counted as a TCurveGhost would
        // still be reported as "create".
        if (dynamic_cast<TCurveCreateGhost*>(GhostList->Ghosts(0)))
            made = QStringLiteral("create");
        else if (dynamic_cast<TCurveGhost*>(GhostList->Ghosts(0)))
            made = QStringLiteral("curve");
        EXPECT_EQ(made, QString::fromLatin1(kind)) << index;
        EXPECT_NE(dynamic_cast<TUniversalGhost*>(GhostList->Ghosts(0)), nullptr);
        GhostList->Clear();
        // With index -2 the curve is a new object not yet placed, and it goes with its ghost. For
        // the other indexes it must survive.
        EXPECT_EQ(bool(watch), index != -2);
        // Frees a curve that survived; for -2 the watched pointer is null and the delete does
        // nothing.
        delete watch.Get();
    }
    // Other indexes go on to the next designer: the curve has no rectangle, and the
    // line designer makes no ghost for them.
    EXPECT_TRUE(DesignerList->CreateGhost(curve, 0));
    EXPECT_EQ(GhostList->Count(), 1);
    GhostList->Clear();
}

// A plain drag of the start by (10, 0) gives 60 and 140: the other end moves by the opposite
// amount along the chord. Dragging the end by (10, 5) also shifts both ends 5 down, since the part
// across the chord is not mirrored. With Shift the other end stays.
TEST_F(CurveDragTest, AnEndHandleStretchesTheArcSymmetricallyOrWithShiftMovesAlone)
{
    struct Case {
        vcl::TPoint handle;
        QPoint offset;
        Qt::KeyboardModifiers keys;
        vcl::TPoint start;
        vcl::TPoint end;
    };
    const Case cases[] = {
        {ArcStart, {10, 0}, Qt::NoModifier, {60, 75}, {140, 75}},
        {ArcStart, {10, 0}, Qt::ShiftModifier, {60, 75}, ArcEnd},
        // Along the chord mirrored, across it kept.
        {ArcEnd, {10, 5}, Qt::NoModifier, {40, 80}, {160, 80}},
        {ArcEnd, {10, 5}, Qt::ShiftModifier, ArcStart, {160, 80}},
    };
    for (const Case& c : cases) {
        TTestCurve* curve = AddArc();
        const QPoint from(c.handle.X, c.handle.Y);
        Press(from);
        Move(from + c.offset, c.keys);
        // The work copy counts one open bulge edit while the button is down.
        EXPECT_EQ(WorkCopyOfFirstGhost<TTestCurve>()->BulgeEdits, 1);
        Release(from + c.offset, c.keys);
        EXPECT_EQ(curve->Points().Start, c.start) << c.offset.x() << "," << c.offset.y();
        EXPECT_EQ(curve->Points().End, c.end) << c.offset.x() << "," << c.offset.y();
        EXPECT_EQ(curve->Points().Bulge, ArcBulge);
        // The edit the work copy began was ended before it was written back.
        EXPECT_EQ(curve->BulgeEdits, 0);
        EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動・サイズ変更"));
        delete curve;
    }
}

// Measured from the chord at y = 75, dragging to y = 40 gives a bulge of 35, which is kept.
// Dragging to y = -200 gives 275, which is cut to 150, so the point ends at 75 - 150 = -75.
TEST_F(CurveDragTest, AFreeBulgeDragBendsTheArcAndClampsToTheSitesSmallerSide)
{
    struct Case {
        QPoint to;
        vcl::TPoint bulge;
    };
    const Case cases[] = {
        {{100, 40}, {100, 40}},
        // 275 units of bulge; the site's smaller side is 150.
        {{100, -200}, {100, -75}},
    };
    for (const Case& c : cases) {
        TTestCurve* curve = AddArc();
        Drag({100, 50}, c.to);
        EXPECT_EQ(curve->Points().Bulge, c.bulge) << c.to.y();
        EXPECT_EQ(curve->Points().Start, ArcStart);
        EXPECT_EQ(curve->Points().End, ArcEnd);
        delete curve;
    }
}

// The radius is the pointer's distance from (100, 75): 60 for y = 15, but only 5 for y = 70, which
// is raised to 50. The chord's ends move onto that circle, while the bulge point stays under the
// pointer.
TEST_F(CurveDragTest, InCircleModeTheArcLiesOnACircleRoundTheCentreOfRadiusAtLeast50)
{
    struct Case {
        bool circumMove;
        Qt::KeyboardModifiers keys;
        QPoint to;
        double radius;
    };
    const Case cases[] = {
        {true, Qt::NoModifier, {100, 15}, 60.0},
        // Near the centre the circle keeps a radius of 50.
        {true, Qt::NoModifier, {100, 70}, 50.0},
        // Shift with Alt turns circle mode on.
        {false, Qt::ShiftModifier | Qt::AltModifier, {100, 15}, 60.0},
    };
    for (const Case& c : cases) {
        MoveSettings.CircumMove = c.circumMove;
        TTestCurve* curve = AddArc();
        Drag({100, 50}, c.to, c.keys);
        const TTestCurvePoints& p = curve->Points();
        EXPECT_EQ(p.Bulge, (vcl::TPoint{c.to.x(), c.to.y()}));
        // The points have whole coordinates, so the distance may miss the radius by a fraction;
        // hence the tolerance of 1.
        EXPECT_NEAR(DistanceFromSiteCentre(p.Start), c.radius, 1.0) << c.to.y();
        EXPECT_NEAR(DistanceFromSiteCentre(p.End), c.radius, 1.0) << c.to.y();
        // Symmetric about the pointer's radius, the bulge on the same side as before.
        EXPECT_EQ(p.Start.Y, p.End.Y);
        // The start must stay left of the end, so the arc does not flip over.
        EXPECT_LT(p.Start.X, p.End.X);
        delete curve;
    }
    // Alt alone switches circle mode off: a free bend.
    MoveSettings.CircumMove = true;
    TTestCurve* curve = AddArc();
    Drag({100, 50}, {100, 70}, Qt::AltModifier);
    EXPECT_EQ(curve->Points().Start, ArcStart);
    EXPECT_EQ(curve->Points().End, ArcEnd);
    // In a free bend the bulge may come within 5 units of the centre; the minimum radius of 50
    // belongs to circle mode.
    EXPECT_EQ(curve->Points().Bulge, (vcl::TPoint{100, 70}));
}

// The text notes its BulgeSnap state at each bend. One move gives one entry, true for a free bend
// and false in circle mode, and the setting is off again once the step is done.
TEST_F(CurveGhostTest, AFreeBulgeDragLetsTheTextSnapStraightOnlyDuringTheStep)
{
    for (bool circumMove : {false, true}) {
        MoveSettings.CircumMove = circumMove;
        auto* text = AddObject<TTestText>({50, 60, 150, 90});
        text->SetCurve(ArcStart, ArcBulge, ArcEnd);
        text->SetSelected(true);
        Site->UpdatePivots();
        Press({100, 50});
        Move({100, 40});
        auto* copy = WorkCopyOfFirstGhost<TTestText>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->BulgeSnapWhenBent, std::vector<bool>{!circumMove}) << circumMove;
        EXPECT_FALSE(copy->BulgeSnap());
        Release({100, 40});
        delete text;
    }
}

TEST_F(CurveGhostTest, ADrawnCurveStartsAtTheSnappedPressPointAndIsOneUndoStep)
{
    SnapToGrid10();
    TTestRect* other = AddRect({150, 100, 190, 140});
    // Selects the rectangle beforehand, so the check at the end shows that placing the curve takes
    // the selection away from it.
    Click({160, 110});
    ASSERT_TRUE(other->Selected());
    auto* curve = PrepareNewObject<TTestCurve>();
    // Points unlike the expected ones, to show that the drag replaces them.
    curve->SetCurve({5, 5}, {7, 7}, {9, 9});
    // On the grid of 10, (33, 27) snaps to (30, 30) and the release at (91, 58) to (90, 60).
    Press({33, 27});
    Move({91, 58});
    Release({91, 58});
    EXPECT_EQ(curve->Points().Start, (vcl::TPoint{30, 30}));
    EXPECT_EQ(curve->Points().End, (vcl::TPoint{90, 60}));
    EXPECT_TRUE(curve->Visible());
    EXPECT_TRUE(curve->Selected());
    EXPECT_FALSE(other->Selected());
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));
}

TEST_F(CurveGhostTest, ANewCurveReleasedWithoutMovingOrCancelledLeavesNothing)
{
    ExpectUnplacedNewObjectsLeaveNothing<TTestCurve>();
}

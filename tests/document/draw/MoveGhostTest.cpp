/*
 * Simulates drags of whole objects and checks where they land, how they turn and what the undo
 * history holds. MoveSettings picks between free, parallel and circular moves, and Shift, Alt and
 * Ctrl modify that choice during the drag. While the pointer moves, a ghost changes a work copy
 * and the picture; the object itself changes at the release, as one undo step. A cancelled drag or
 * one that ends where it began leaves neither a change nor a step.
 */
#include "document/draw/TestGhostObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

vcl::TRect Offset(vcl::TRect r, int dx, int dy)
{
    vcl::OffsetRect(r, dx, dy);
    return r;
}

// The point at Degrees on the circle of Radius round (100, 75), the centre of the fixture's site.
QPoint OnCircle(double degrees, double radius)
{
    // The page's y axis points down, so positive degrees run clockwise on screen: 90 degrees at
    // radius 50 is (100, 125). Rounding can put the point up to half a unit off on each axis.
    const double a = degrees * std::numbers::pi / 180.0;
    return QPoint(100 + static_cast<int>(std::lround(radius * std::cos(a))),
                  75 + static_cast<int>(std::lround(radius * std::sin(a))));
}

} // namespace

using MoveGhostTest = GhostSiteFixture;

TEST_F(MoveGhostTest, AFreeMoveIsOneUndoStep)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    Drag({20, 20}, {50, 35});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{40, 25, 70, 55}));
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));
    ActionHistory->Undo();
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
}

TEST_F(MoveGhostTest, ADragBackToTheStartAppliesNothingEvenWithCtrl)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    Press({20, 20});
    Move({60, 60});
    // Going out and back makes this a real drag with no net displacement. Ctrl would otherwise
    // drop a copy exactly on top of the original.
    Move({20, 20}, Qt::ControlModifier);
    Release({20, 20}, Qt::ControlModifier);
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    EXPECT_EQ(Site->DrawObjects().size(), 1u);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(MoveGhostTest, CtrlAtTheReleaseDropsASelectedCopyThatOneUndoRemoves)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    Press({20, 20});
    // Ctrl is not held here, which shows that the keys at the release decide between a move and a
    // copy.
    Move({50, 50});
    Release({50, 50}, Qt::ControlModifier);
    EXPECT_EQ(rect->Rect(), (vcl::TRect{10, 10, 40, 40}));
    EXPECT_FALSE(rect->Selected());
    ASSERT_EQ(Site->DrawObjects().size(), 2u);
    // The copy is added behind the existing objects, so it is the last in the list.
    auto* copy = dynamic_cast<TTestRect*>(Site->DrawObjects().back());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, rect);
    EXPECT_EQ(copy->Rect(), (vcl::TRect{40, 40, 70, 70}));
    EXPECT_TRUE(copy->Selected());
    EXPECT_EQ(copy->Owner(), Site);
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("ドラッグコピー"));
    ActionHistory->Undo();
    EXPECT_EQ(Site->DrawObjects(), (std::vector<TDrawObject*>{rect}));
}

TEST_F(MoveGhostTest, ParallelMovesAlongTheLongerDisplacementAndTheKeysChangeTheMode)
{
    struct Case {
        bool parallel;
        Qt::KeyboardModifiers keys;
        QPoint offset;
        QPoint moved;
    };
    // The displacements are compared without their signs, and a tie goes to the vertical: (10, 10)
    // moves by (0, 10). Shift inverts the Parallel setting, while Alt frees the move from it.
    const Case cases[] = {
        {true, Qt::NoModifier, {30, 10}, {30, 0}},
        {true, Qt::NoModifier, {10, 10}, {0, 10}},
        {true, Qt::NoModifier, {-10, -30}, {0, -30}},
        {false, Qt::ShiftModifier, {30, 10}, {30, 0}},
        {true, Qt::ShiftModifier, {30, 10}, {30, 10}},
        {true, Qt::AltModifier, {30, 10}, {30, 10}},
    };
    for (const Case& c : cases) {
        MoveSettings.Parallel = c.parallel;
        TTestRect* rect = AddRect({60, 50, 80, 70});
        Drag({70, 60}, QPoint(70, 60) + c.offset, c.keys);
        EXPECT_EQ(rect->Rect(), Offset({60, 50, 80, 70}, c.moved.x(), c.moved.y()))
            << c.parallel << " " << c.offset.x() << "," << c.offset.y();
        delete rect;
    }
}

TEST_F(MoveGhostTest, CircleModeCarriesTheCentreRoundTheSiteCentreInSteps)
{
    // The rectangle's centre starts at 0 degrees, 50 units right of the site's centre.
    struct Case {
        bool circle;
        bool phased;
        Qt::KeyboardModifiers keys;
        double sweep;
        double landsAt;
    };
    const Qt::KeyboardModifiers shiftAlt = Qt::ShiftModifier | Qt::AltModifier;
    // Steps are 30 degrees, rounded to the nearest: 40 gives 30, 50 gives 60 and -20 gives -30. In
    // circle mode Shift alone inverts CircumPhased and Alt alone gives a free move. Shift with Alt
    // inverts CircumMove itself, so it turns the circle on in the sixth case and off in the
    // seventh.
    const Case cases[] = {
        {true, true, Qt::NoModifier, 40, 30},
        {true, true, Qt::NoModifier, 50, 60},
        {true, true, Qt::NoModifier, -20, -30},
        {true, false, Qt::NoModifier, 40, 40},
        {true, false, Qt::ShiftModifier, 40, 30},
        {false, true, shiftAlt, 40, 30},
        // Free moves: the centre follows the pointer.
        {true, true, shiftAlt, 40, 40},
        {true, true, Qt::AltModifier, 40, 40},
    };
    for (const Case& c : cases) {
        MoveSettings.CircumMove = c.circle;
        MoveSettings.CircumPhased = c.phased;
        auto* rect = AddObject<TTestTurnRect>({140, 65, 160, 85});
        // The press is on the rectangle's centre, so the pointer's angle and the centre's angle
        // are the same.
        Drag({150, 75}, OnCircle(c.sweep, 50), c.keys);
        const vcl::TRect r = rect->Rect();
        EXPECT_EQ(r.Right - r.Left, 20);
        // The integer division loses nothing, because a width of 20 makes the sum of both sides
        // even.
        const double dx = (r.Left + r.Right) / 2 - 100;
        const double dy = (r.Top + r.Bottom) / 2 - 75;
        // One unit at radius 50 is about 1.1 degrees, so the tolerance covers the rounding to
        // whole units but not a wrong step.
        EXPECT_NEAR(std::atan2(dy, dx) * 180 / std::numbers::pi, c.landsAt, 1.5) << c.sweep;
        EXPECT_NEAR(std::hypot(dx, dy), 50, 1) << c.sweep;
        EXPECT_EQ(rect->GetAngle(), 0);
        delete rect;
    }
}

TEST_F(MoveGhostTest, CircleModeTurnsTheObjectAndARadialDragMovesAlongTheRadius)
{
    MoveSettings.CircumMove = true;
    MoveSettings.CircumRotate = true;
    auto* rect = AddObject<TTestTurnRect>({140, 65, 160, 85});
    Press({150, 75});
    // The pointer stays at 0 degrees while its distance from the site's centre grows from 50 to
    // 70, so the object slides outwards and does not turn.
    Move({170, 75});
    auto* copy = WorkCopyOfFirstGhost<TTestTurnRect>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Rect(), (vcl::TRect{160, 65, 180, 85}));
    EXPECT_EQ(copy->GetAngle(), 0);
    Move({100, 125});
    Release({100, 125});
    // The pointer is now at 90 degrees and back at radius 50. The object's centre lands there and
    // its angle grows by the same 90.
    EXPECT_EQ(rect->Rect(), (vcl::TRect{90, 115, 110, 135}));
    EXPECT_EQ(rect->GetAngle(), 90);
}

TEST_F(MoveGhostTest, RotateMoveTurnsByTheAngleTheCentreTravelsThroughRotateTo)
{
    MoveSettings.RotateMove = true;
    auto* rect = AddObject<TTestRotateToRect>({140, 65, 160, 85});
    rect->SetAngle(10);
    Press({150, 75});
    Move({100, 125});
    auto* copy = WorkCopyOfFirstGhost<TTestRotateToRect>();
    ASSERT_NE(copy, nullptr);
    // The turn is already made on the work copy during the drag, through the object's own
    // RotateTo.
    EXPECT_GT(copy->RotateToCalls, 0);
    Release({100, 125});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{90, 115, 110, 135}));
    // The starting angle of 10 is kept and the 90 degrees the centre has travelled are added.
    EXPECT_EQ(rect->GetAngle(), 100);
}

TEST_F(MoveGhostTest, EachObjectKeepsItsCentreTenUnitsInsideOnItsOwn)
{
    TTestRect* a = AddRect({10, 10, 40, 40});
    TTestRect* b = AddRect({60, 10, 90, 40});
    Click({20, 20});
    Click({70, 20}, Qt::ShiftModifier);
    // The drag asks for 40 to the left. The first centre, at x = 25, may only go to 10 and so
    // moves by 15; the second goes from 75 to 35 and moves the full 40. The gap between the
    // objects therefore changes.
    Drag({20, 20}, {-20, 20});
    EXPECT_EQ(a->Rect(), (vcl::TRect{-5, 10, 25, 40}));
    EXPECT_EQ(b->Rect(), (vcl::TRect{20, 10, 50, 40}));
}

TEST_F(MoveGhostTest, TheCornerNearestToASnapTargetDecides)
{
    SnapToGrid10();
    // The width of 27 keeps the left and right edges from both fitting the grid, so they compete.
    // The height of 30 makes top and bottom agree.
    TTestRect* rect = AddRect({10, 10, 37, 40});
    // Moved by (13, 6): the left edge would snap by -3 and the right one by 0, so x
    // stays; both horizontal edges snap by +4.
    Drag({20, 20}, {33, 26});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{23, 20, 50, 50}));
}

TEST_F(MoveGhostTest, TheCircleFollowsTheKeysAndACancelledDragLeavesNothingBehind)
{
    MoveSettings.CircumMove = true;
    TTestRect* rect = AddRect({140, 65, 160, 85});
    // Taken before the press, as the picture that the cancelled drag has to restore pixel for
    // pixel.
    const QImage before = Shot();
    // Only the circle reaches into the left part of the site.
    auto leftPartChanged = [&] {
        // The circle has radius 50 round x = 100 and so reaches left to 50, while the rectangle
        // never comes left of 90 in this drag. A change in the columns below 80 can only be the
        // circle.
        const QImage now = Shot();
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < 80; ++x)
                if (now.pixel(x, y) != before.pixel(x, y))
                    return true;
        return false;
    };
    Press({150, 75});
    Move({100, 125});
    EXPECT_TRUE(leftPartChanged());
    // Alt makes the move free, so the circle has to be erased at once, while the moving rectangle
    // stays drawn.
    Move({101, 125}, Qt::AltModifier);
    EXPECT_FALSE(leftPartChanged());
    EXPECT_NE(Shot(), before);
    LoseFocus();
    Release({101, 125});
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_EQ(rect->Rect(), (vcl::TRect{140, 65, 160, 85}));
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(Shot(), before);
}

TEST_F(MoveGhostTest, TheSimpleMoveGhostOnlyMovesWhateverTheSettingsAndKeys)
{
    MoveSettings.CircumMove = true;
    MoveSettings.Parallel = true;
    TTestRect* rect = AddRect({10, 10, 40, 40});
    // Added by hand before any press, so the drag need not begin on the rectangle.
    GhostList->Add(new TSimpleMoveGhost(rect, -1));
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
    // A press on empty space starts the prepared ghost.
    Press({150, 120});
    Move({170, 130}, keys);
    Release({170, 130}, keys);
    // The full displacement of (20, 10) is applied: Shift and Parallel do not drop an axis, the
    // circle does not bend the path, and Ctrl makes no copy.
    EXPECT_EQ(rect->Rect(), (vcl::TRect{30, 20, 60, 50}));
    EXPECT_EQ(Site->DrawObjects().size(), 1u);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動"));
}

/*
 * Turns a rectangle by simulated mouse drags and checks the resulting angle, then checks the
 * 45-degree snapping by itself. The first test puts a ghost straight into the global list, and the
 * fixture's press, move and release carry it through to the write-back and the undo caption.
 */
#include "document/draw/TestGhostObjects.h"

#include "document/draw/URotateGhost.h"

#include <gtest/gtest.h>

using RotateGhostTest = GhostSiteFixture;

TEST_F(RotateGhostTest, TurnsByThePointerSweepRoundTheCentreAndShiftSnapsTo45)
{
    // The rectangle's centre is (100, 75); the press at (150, 75) lies at 0 degrees.
    struct Case {
        int angle;
        QPoint pointer;
        Qt::KeyboardModifiers keys;
        int turned;
    };
    // Shift snaps the final angle, not the sweep: 20 + 90 = 110 goes to 90, but 25 + 90 = 115 goes
    // to 135.
    const Case cases[] = {
        {0, {100, 125}, Qt::NoModifier, 90},
        {0, {50, 75}, Qt::NoModifier, 180},
        {20, {100, 125}, Qt::NoModifier, 110},
        {20, {100, 125}, Qt::ShiftModifier, 90},
        {25, {100, 125}, Qt::ShiftModifier, 135},
        {0, {100, 25}, Qt::ShiftModifier, -90},
    };
    for (const Case& c : cases) {
        auto* rect = AddObject<TTestTurnRect>({80, 55, 120, 95});
        rect->SetAngle(c.angle);
        GhostList->Add(new TRotateGhost(rect, 8));
        Drag({150, 75}, c.pointer, c.keys);
        EXPECT_EQ(rect->GetAngle(), c.turned) << c.angle << " " << c.pointer.x() << "," << c.pointer.y();
        EXPECT_EQ(rect->Rect(), (vcl::TRect{80, 55, 120, 95}));
        EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("回転"));
        delete rect;
    }
}

TEST_F(RotateGhostTest, SnapAngleTo45TurnsUpFrom23)
{
    // The switch lies at half a step, 22.5.
    const std::pair<int, int> cases[] = {{0, 0},    {22, 0},   {23, 45},    {100, 90},
                                         {113, 135}, {-22, 0}, {-23, -45}, {-113, -135}};
    for (const auto& [angle, snapped] : cases)
        EXPECT_EQ(SnapAngleTo45(angle), snapped) << angle;
}

/*
 * Checks the ghost list apart from any real object, by giving it a ghost that logs each call, and
 * then the snapping arithmetic and two cases where an object or the site is destroyed in mid-drag.
 * The order that counts is BeginDrag, any number of DragTo, then EndDrag or CancelDrag. Only
 * EndDrag after a movement applies the ghosts, and the list frees them whichever way the drag
 * ends.
 */
#include "document/draw/TestDrawObjects.h"

#include "document/draw/USelectGhost.h"

#include <gtest/gtest.h>

namespace {

// Records the calls the ghost list makes.
class TRecordingGhost : public TGhost {
public:
    // The log is kept by reference and written to even by the destructor, so it must outlive the
    // ghost.
    explicit TRecordingGhost(std::vector<QString>& log, bool failOnApply = false)
        : FLog(log), FFailOnApply(failOnApply)
    {
    }
    ~TRecordingGhost() override { FLog.push_back(QStringLiteral("freed")); }
    void BeginDrag(const vcl::TPoint& p) override { FLog.push_back(QStringLiteral("begin %1,%2").arg(p.X).arg(p.Y)); }
    void Draw() override { FLog.push_back(QStringLiteral("draw")); }
    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override
    {
        FLog.push_back(QStringLiteral("by %1,%2%3")
                           .arg(offset.X)
                           .arg(offset.Y)
                           .arg(shift.Contains(vcl::TShiftStateFlag::ssCtrl) ? QStringLiteral(" ctrl") : QString()));
    }
    void EndDrag(vcl::TShiftState) override
    {
        // Logged before the throw, so a refused write-back still shows as an attempt.
        FLog.push_back(QStringLiteral("apply"));
        if (FFailOnApply)
            throw vcl::EInvalidOperation(QStringLiteral("cannot apply"));
    }

private:
    std::vector<QString>& FLog;
    bool FFailOnApply;
};

} // namespace

using GhostTest = DrawSiteFixture;

TEST_F(GhostTest, DragToIgnoresRepeatsAndCountsModifierChangesAsMovement)
{
    std::vector<QString> log;
    GhostList->Add(new TRecordingGhost(log));
    GhostList->BeginDrag(Site, Site->GetLogClientRect(), {10, 10}, {});
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("begin 10,10")}));
    EXPECT_TRUE(GhostList->Shown());
    GhostList->DragTo({}, {10, 10});
    EXPECT_FALSE(GhostList->Moved());
    // A pressed mouse button is not a modifier change, so with the point unchanged this call
    // counts as a repeat.
    GhostList->DragTo({vcl::TShiftStateFlag::ssLeft}, {10, 10});
    EXPECT_FALSE(GhostList->Moved());
    GhostList->DragTo({vcl::TShiftStateFlag::ssCtrl}, {10, 10});
    EXPECT_TRUE(GhostList->Moved());
    GhostList->DragTo({vcl::TShiftStateFlag::ssCtrl}, {15, 12});
    // Five entries would mean that the two repeats were passed on. Only the start and the two real
    // changes reach the ghost, with offsets measured from (10, 10).
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], QStringLiteral("by 0,0 ctrl"));
    EXPECT_EQ(log[2], QStringLiteral("by 5,2 ctrl"));
    EXPECT_TRUE(GhostList->Shown());
    GhostList->EndDrag();
    EXPECT_EQ(log.back(), QStringLiteral("freed"));
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("apply"));
    EXPECT_FALSE(GhostList->Shown());
    EXPECT_FALSE(GhostList->Active());
}

TEST_F(GhostTest, EndDragWithoutMovementAndCancelApplyNothing)
{
    for (bool cancel : {false, true}) {
        std::vector<QString> log;
        int cleared = 0;
        GhostList->Add(new TRecordingGhost(log));
        // The handler refers to a counter local to this pass, so it is removed again before the
        // pass ends.
        GhostList->OnClear = [&] { ++cleared; };
        GhostList->BeginDrag(Site, Site->GetLogClientRect(), {10, 10}, {});
        if (cancel) {
            GhostList->DragTo({}, {30, 30});
            GhostList->CancelDrag();
        } else {
            GhostList->EndDrag();
        }
        EXPECT_EQ(std::count(log.begin(), log.end(), QStringLiteral("apply")), 0) << cancel;
        EXPECT_EQ(cleared, 1) << cancel;
        EXPECT_EQ(GhostList->Count(), 0);
        EXPECT_FALSE(GhostList->Shown());
        GhostList->OnClear = nullptr;
    }
}

TEST_F(GhostTest, AFailedWriteBackStillEndsTheDrag)
{
    std::vector<QString> log;
    GhostList->Add(new TRecordingGhost(log, true));
    GhostList->BeginDrag(Site, Site->GetLogClientRect(), {10, 10}, {});
    GhostList->DragTo({}, {20, 20});
    // The exception reaches the caller, but only after the list has been emptied and the drag
    // ended.
    EXPECT_THROW(GhostList->EndDrag(), vcl::EInvalidOperation);
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_FALSE(GhostList->Active());
}

TEST_F(GhostTest, IsRubberBandOnlyForOneSelectGhost)
{
    EXPECT_FALSE(GhostList->IsRubberBand());
    GhostList->Add(new TSelectGhost());
    EXPECT_TRUE(GhostList->IsRubberBand());
    std::vector<QString> log;
    GhostList->Add(new TRecordingGhost(log));
    EXPECT_FALSE(GhostList->IsRubberBand());
    // Emptied while the log still exists, because the recording ghost writes to it when freed.
    GhostList->Clear();
}

TEST_F(GhostTest, SnappingTakesTheSmallestCorrectionPerAxis)
{
    TTestRect rect(nullptr);
    TTestMoveGhost ghost(&rect, -1);
    const vcl::TPoint points[2] = {{13, 27}, {38, 41}};
    vcl::TPoint delta;
    // The second argument is the highest index, not a count: 1 covers both points, and -1 further
    // down means no points at all.
    ghost.SnapPoints(points, 1, delta);
    EXPECT_EQ(delta, (vcl::TPoint{NoSnap, NoSnap}));

    // Snap to a grid of 10 on x only.
    SnapCallback = [](TUniversalGhost*, const vcl::TPoint& p, vcl::TPoint& d) {
        // The remainder leads down to the grid line, or up when that is nearer: 13 gives -3, while
        // 38 gives -8 and so 2. Since 2 is the smaller correction it wins for x. The y offset is
        // left alone.
        const int down = -(p.X % 10);
        d.X = down < -5 ? down + 10 : down;
    };
    ghost.SnapPoints(points, 1, delta);
    EXPECT_EQ(delta, (vcl::TPoint{2, NoSnap}));
    vcl::TPoint q;
    ghost.SnapPoint({13, 27}, q);
    EXPECT_EQ(q, (vcl::TPoint{10, 27}));
    ghost.SnapPoints(points, -1, delta);
    EXPECT_EQ(delta, (vcl::TPoint{NoSnap, NoSnap}));
    SnapCallback = nullptr;
}

TEST_F(GhostTest, AGhostWhoseObjectGoesWritesNothingBack)
{
    TTestRect* rect = AddRect({10, 10, 40, 40});
    Press({20, 20});
    Move({60, 60});
    ASSERT_EQ(GhostList->Count(), 1);
    // The ghost stays in the list without its object, and the release must drop it without
    // touching the freed rectangle.
    delete rect;
    Release({60, 60});
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_EQ(Site->ControlCount(), 0);
}

TEST_F(GhostTest, DestroyingTheSiteEndsItsDrag)
{
    AddRect({10, 10, 40, 40});
    Press({20, 20});
    Move({60, 60});
    ASSERT_TRUE(GhostList->Active());
    delete Site;
    // The list outlives the site and can still be asked; the pointer is cleared so that nothing
    // uses the deleted site.
    Site = nullptr;
    EXPECT_EQ(GhostList->Count(), 0);
    EXPECT_FALSE(GhostList->Active());
}

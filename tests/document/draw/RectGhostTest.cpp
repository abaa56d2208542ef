#include "document/draw/TestGhostObjects.h"

#include "document/draw/ULabelObject.h"

#include "document/draw/URotateGhost.h"

#include "foundation/UWatchedPtr.h"

#include "platform/ui/Screen.h"

#include <QCursor>
#include <QImage>

#include <gtest/gtest.h>

using RectGhostTest = EditGhostFixture;

namespace {

constexpr vcl::TRect StartRect{50, 50, 150, 100};

} // namespace

TEST_F(RectGhostTest, EightSquareHandlesOrSixAndTwoTurnedRotateHandles)
{
    // Positions round (50, 50, 150, 100); turned by 90 degrees about its centre (100, 75).
    const vcl::TPoint plain[8] = {{50, 50}, {50, 75}, {50, 100}, {100, 50}, {100, 100}, {150, 50}, {150, 75}, {150, 100}};
    const vcl::TPoint turned[8] = {{125, 25}, {100, 25}, {75, 25}, {125, 75}, {75, 75}, {125, 125}, {100, 125}, {75, 125}};
    const vcl::TCursor cursors[8] = {vcl::crSizeNWSE, vcl::crSizeWE, vcl::crSizeNESW, vcl::crSizeNS,
                                     vcl::crSizeNS,   vcl::crSizeNESW, vcl::crSizeWE, vcl::crSizeNWSE};
    for (bool turnable : {false, true}) {
        auto* rect = new TTestBoundsRect(Site);
        rect->Turnable = turnable;
        rect->SetAngle(turnable ? 90 : 0);
        rect->SetRect(StartRect);
        Site->AddObject(rect);
        rect->SetSelected(true);
        Site->UpdatePivots();
        ASSERT_EQ(PivotCount(), 8) << turnable;
        for (int i = 0; i < 8; ++i) {
            const vcl::TPoint at = turnable ? turned[i] : plain[i];
            const bool rotates = turnable && (i == 2 || i == 5);
            bool found = false;
            for (TPivot* pivot : PivotsWithIndex(rotates ? RotatePivotIndex : i)) {
                if (CentreOf(pivot) != QPoint(at.X, at.Y))
                    continue;
                found = true;
                EXPECT_EQ(dynamic_cast<TRotatePivot*>(pivot) != nullptr, rotates) << i;
                EXPECT_EQ(dynamic_cast<TLabelPivot*>(pivot) != nullptr, !rotates) << i;
                EXPECT_EQ(pivot->Cursor(), rotates ? RotateCursor : cursors[i]) << i;
            }
            EXPECT_TRUE(found) << turnable << " handle " << i;
        }
        delete rect;
    }
}

TEST_F(RectGhostTest, TheRotateHandlesCursorIsTheProgramsRotatePicture)
{
    // Installed by the registration: 32 x 32, hot spot in the middle, white transparent.
    const QCursor cursor = vcl::Screen->Cursors(RotateCursor);
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(16, 16));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            drawn += qAlpha(image.pixel(x, y)) != 0;
    EXPECT_GT(drawn, 40);
    // Other numbers keep their predefined cursors.
    EXPECT_EQ(vcl::Screen->Cursors(vcl::crCross).shape(), Qt::CrossCursor);
}

TEST_F(RectGhostTest, TheDesignerGivesAGhostForEachIndex)
{
    struct Case {
        int pivotIndex;
        const char* ghost;
    };
    const Case cases[] = {{-2, "create"}, {-1, "move"}, {0, "rect"}, {7, "rect"}, {8, "rotate"}, {9, ""}};
    for (const Case& c : cases) {
        auto* rect = AddObject<TTestBoundsRect>(StartRect);
        const TWatchedPtr<TDrawObject> watch(rect);
        EXPECT_TRUE(DesignerList->CreateGhost(rect, c.pivotIndex));
        TGhost* ghost = GhostList->Count() == 1 ? GhostList->Ghosts(0) : nullptr;
        QString made;
        if (dynamic_cast<TRectCreateGhost*>(ghost))
            made = QStringLiteral("create");
        else if (dynamic_cast<TRectGhost*>(ghost))
            made = QStringLiteral("rect");
        else if (dynamic_cast<TRotateGhost*>(ghost))
            made = QStringLiteral("rotate");
        else if (dynamic_cast<TMoveGhost*>(ghost))
            made = QStringLiteral("move");
        EXPECT_EQ(made, QString::fromLatin1(c.ghost)) << c.pivotIndex;
        GhostList->Clear();
        // An unplaced new object goes with its ghost.
        EXPECT_EQ(bool(watch), c.pivotIndex != -2);
        delete watch.Get();
    }
}

TEST_F(RectGhostTest, ResizingByEachKindOfHandleWithAspectAndMinimumSize)
{
    // The 100 x 50 rectangle (50, 50, 150, 100) is dragged by one handle.
    struct Case {
        int handle;
        vcl::TPoint offset;
        bool keepAspect;
        Qt::KeyboardModifiers keys;
        vcl::TRect result;
    };
    const Case cases[] = {
        {7, {20, 10}, false, Qt::NoModifier, {50, 50, 170, 110}},
        {0, {-10, -20}, false, Qt::NoModifier, {40, 30, 150, 100}},
        {1, {-30, 10}, false, Qt::NoModifier, {20, 50, 150, 100}},
        {2, {10, 20}, false, Qt::NoModifier, {60, 50, 150, 120}},
        {3, {10, -20}, false, Qt::NoModifier, {50, 30, 150, 100}},
        {5, {10, 10}, false, Qt::NoModifier, {50, 60, 160, 100}},
        // Kept aspect: the left side stays, the new height is centred on the old middle.
        {6, {50, 0}, true, Qt::NoModifier, {50, 38, 200, 113}},
        // The top side stays; the width the new height needs is made room for.
        {4, {0, 100}, true, Qt::NoModifier, {-50, 50, 250, 200}},
        {7, {50, 50}, true, Qt::NoModifier, {50, 50, 200, 125}},
        {0, {-50, -50}, true, Qt::NoModifier, {0, 25, 150, 100}},
        // Shift inverts the object's aspect rule.
        {7, {50, 50}, false, Qt::ShiftModifier, {50, 50, 200, 125}},
        {7, {50, 50}, true, Qt::ShiftModifier, {50, 50, 200, 150}},
        // At least 20 x 20, anchored on the far side; with Ctrl down to nothing.
        {7, {-95, -45}, false, Qt::NoModifier, {50, 50, 70, 70}},
        {0, {95, 45}, false, Qt::NoModifier, {130, 80, 150, 100}},
        {3, {0, 40}, false, Qt::NoModifier, {50, 80, 150, 100}},
        {7, {-95, -45}, false, Qt::ControlModifier, {50, 50, 55, 55}},
        {7, {-100, -50}, false, Qt::ControlModifier, {50, 50, 50, 50}},
        // A kept aspect keeps it in the minimum size too: 40 x 20.
        {7, {-95, -45}, true, Qt::NoModifier, {50, 50, 90, 70}},
    };
    for (const Case& c : cases) {
        auto* rect = AddObject<TTestBoundsRect>(StartRect);
        rect->Turnable = false;
        rect->SetKeepAspect(c.keepAspect);
        rect->SetSelected(true);
        Site->UpdatePivots();
        const std::vector<TPivot*> pivots = PivotsWithIndex(c.handle);
        ASSERT_EQ(pivots.size(), 1u);
        const QPoint from = CentreOf(pivots[0]);
        Drag(from, from + QPoint(c.offset.X, c.offset.Y), c.keys);
        EXPECT_EQ(rect->Rect(), c.result) << "handle " << c.handle << " by " << c.offset.X << "," << c.offset.Y;
        EXPECT_FALSE(rect->GetAutoSize());
        EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("サイズ変更"));
        ActionHistory->Undo();
        EXPECT_EQ(rect->Rect(), StartRect);
        delete rect;
    }
}

TEST_F(RectGhostTest, ATurnedObjectGrowsAlongItsOwnAxisAndKeepsItsOppositeSide)
{
    auto* rect = AddObject<TTestBoundsRect>(StartRect);
    rect->SetAngle(90);
    rect->SetSelected(true);
    Site->UpdatePivots();
    // Handle 6 sits at (100, 125) when turned; its axis points down the page.
    const std::vector<TPivot*> pivots = PivotsWithIndex(6);
    ASSERT_EQ(pivots.size(), 1u);
    ASSERT_EQ(CentreOf(pivots[0]), QPoint(100, 125));
    Drag({100, 125}, {100, 145});
    EXPECT_EQ(rect->Rect(), (vcl::TRect{40, 60, 160, 110}));
    // The left side's middle, turned about the new centre, is still at (100, 25).
    EXPECT_EQ(TurnPoint({40, 85}, 90, {100, 85}), (vcl::TPoint{100, 25}));
    EXPECT_EQ(rect->GetAngle(), 90);
}

TEST_F(RectGhostTest, ARotateHandleTurnsTheObject)
{
    auto* rect = AddObject<TTestBoundsRect>(StartRect);
    rect->SetSelected(true);
    Site->UpdatePivots();
    // Rotate handle 5 at (150, 50) lies 26.6 degrees above the centre's right; the
    // pointer goes as far below it.
    Drag({150, 50}, {150, 100});
    EXPECT_EQ(rect->GetAngle(), 53);
    EXPECT_EQ(rect->Rect(), StartRect);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("回転"));
}

TEST_F(RectGhostTest, ADrawnObjectGrowsFromThePressPointAndIsOneUndoStep)
{
    struct Case {
        QPoint to;
        Qt::KeyboardModifiers keys;
        vcl::TRect result;
    };
    // The drag moves the bottom-right corner of the 1 x 1 rectangle at the press point.
    const Case cases[] = {
        {{90, 70}, Qt::NoModifier, {30, 30, 91, 71}},
        // A small drag still gives 20 x 20, unless Ctrl is held.
        {{35, 33}, Qt::NoModifier, {30, 30, 50, 50}},
        {{35, 33}, Qt::ControlModifier, {30, 30, 36, 34}},
    };
    for (const Case& c : cases) {
        TTestRect* other = AddRect({150, 100, 190, 140});
        Click({160, 110});
        ASSERT_TRUE(other->Selected());
        auto* rect = PrepareNewObject<TTestBoundsRect>();
        Press({30, 30});
        Move(c.to, c.keys);
        Release(c.to, c.keys);
        EXPECT_EQ(rect->Rect(), c.result) << c.to.x() << "," << c.to.y();
        EXPECT_TRUE(rect->Visible());
        EXPECT_TRUE(rect->Selected());
        EXPECT_FALSE(other->Selected());
        ASSERT_EQ(ActionHistory->Count(), 1);
        EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));
        ActionHistory->Undo();
        EXPECT_EQ(rect->Parent(), nullptr);
        const TWatchedPtr<TDrawObject> removed(rect);
        ActionHistory->Clear();
        delete removed.Get();
        delete other;
    }
}

TEST_F(RectGhostTest, CancelledOrUnmovedDragsLeaveNothingBehind)
{
    ExpectUnplacedNewObjectsLeaveNothing<TTestBoundsRect>();

    auto* rect = AddObject<TTestBoundsRect>(StartRect);
    rect->SetSelected(true);
    Site->UpdatePivots();
    Press({150, 100});
    Move({180, 130});
    LoseFocus();
    Release({180, 130});
    EXPECT_EQ(rect->Rect(), StartRect);
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(GhostList->Count(), 0);

    // An object that goes during the drag is followed no further.
    Site->UpdatePivots();
    Press({150, 100});
    Move({170, 120});
    delete rect;
    Move({180, 130});
    Release({180, 130});
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(GhostList->Count(), 0);
}

TEST_F(RectGhostTest, TheHandleSnapsWhereItSitsOnThePage)
{
    SnapToGrid10();
    struct Case {
        int angle;
        QPoint from;
        QPoint to;
        vcl::TRect result;
    };
    const Case cases[] = {
        // Handle 7 at (150, 100) dragged to (173, 117) lands on (170, 120).
        {0, {150, 100}, {173, 117}, {50, 50, 170, 120}},
        // Turned by 90 degrees, handle 6 sits at (100, 125); (103, 142) lands on (100, 140),
        // 15 units along the object's own axis.
        {90, {100, 125}, {103, 142}, {43, 57, 158, 107}},
    };
    for (const Case& c : cases) {
        auto* rect = AddObject<TTestBoundsRect>(StartRect);
        rect->SetAngle(c.angle);
        rect->SetSelected(true);
        Site->UpdatePivots();
        Drag(c.from, c.to);
        EXPECT_EQ(rect->Rect(), c.result) << c.angle;
        delete rect;
    }
}

/*
 * Drives line objects through simulated clicks and drags and checks the ghosts that carry out the
 * edits. A designer picks a ghost from the handle index and puts it in GhostList; the pointer's
 * moves shape it, and the release applies the result to the line and records it in ActionHistory.
 * A new line exists only provisionally: it is hidden, tied to its create ghost, and deleted with
 * it unless a drag places it. The handles appear only on a selected line, so the handle tests
 * click it before they drag.
 */
#include "document/draw/TestGhostObjects.h"

#include "document/draw/ULabelObject.h"

#include "foundation/UWatchedPtr.h"

#include <gtest/gtest.h>

using LineGhostTest = GhostSiteFixture;

namespace {

// A line on the site, hidden, with its create ghost prepared, as the object creator leaves it.
TTestLine* PrepareNewLine(TDrawSite* site)
{
    // The pointer returned is good only while the create ghost lives or after a drag has placed
    // the line. Clearing the ghost or cancelling deletes the line, so callers that test those
    // paths hold it in a TWatchedPtr.
    auto* line = new TTestLine(site);
    line->SetVisible(false);
    site->AddObject(line);
    DesignerList->CreateGhost(line, -2);
    return line;
}

} // namespace

TEST_F(LineGhostTest, TheDesignerGivesTwoHandlesAndAGhostForEachIndex)
{
    TTestLine* line = AddLine({40, 40}, {140, 40});
    Click({90, 40});
    ASSERT_EQ(PivotCount(), 2);
    // Handles are controls of the site like others, hence the filter by type. Index 0 sits on the
    // start and index 1 on the end, each as a 6 x 6 square round its point.
    for (int i = 0; i < Site->ControlCount(); ++i) {
        if (auto* pivot = dynamic_cast<TLabelPivot*>(Site->Controls(i))) {
            EXPECT_EQ(pivot->Cursor(), vcl::crSizeWE);
            const vcl::TPoint centre = pivot->PivotIndex() == 0 ? line->Start() : line->End();
            EXPECT_EQ(pivot->BoundsRect(), (vcl::TRect{centre.X - 3, centre.Y - 3, centre.X + 3, centre.Y + 3}));
        }
    }

    struct Case {
        int pivotIndex;
        const char* ghost;
    };
    // Index 5 fits no handle of a line. CreateGhost still returns true, since the line's designer
    // has claimed the object, but the list stays empty.
    const Case cases[] = {{-2, "create"}, {-1, "move"}, {0, "line"}, {1, "line"}, {5, ""}};
    for (const Case& c : cases) {
        TTestLine* each = AddLine({10, 10}, {50, 50});
        // Turns empty when the line is deleted, so it can be asked after GhostList->Clear()
        // without touching a dead object.
        const TWatchedPtr<TDrawObject> watch(each);
        EXPECT_TRUE(DesignerList->CreateGhost(each, c.pivotIndex));
        const QString expected = QString::fromLatin1(c.ghost);
        TGhost* ghost = GhostList->Count() == 1 ? GhostList->Ghosts(0) : nullptr;
        QString made;
        if (dynamic_cast<TLineCreateGhost*>(ghost))
            made = QStringLiteral("create");
        else if (dynamic_cast<TLineGhost*>(ghost))
            made = QStringLiteral("line");
        else if (dynamic_cast<TMoveGhost*>(ghost))
            made = QStringLiteral("move");
        EXPECT_EQ(made, expected) << c.pivotIndex;
        EXPECT_EQ(GhostList->Count(), expected.isEmpty() ? 0 : 1);
        GhostList->Clear();
        // An unplaced new line goes with its ghost.
        EXPECT_EQ(bool(watch), c.pivotIndex != -2);
    }

    // Objects without the line capability go on to the next designer.
    TTestRect* rect = AddRect({150, 100, 190, 140});
    EXPECT_TRUE(DesignerList->CreateGhost(rect, 2));
    ASSERT_EQ(GhostList->Count(), 1);
    EXPECT_NE(dynamic_cast<TTestMoveGhost*>(GhostList->Ghosts(0)), nullptr);
    GhostList->Clear();
}

TEST_F(LineGhostTest, DraggingAHandleMovesThatEndAndShiftStraightensTheLine)
{
    struct Case {
        QPoint handle;
        QPoint pointer;
        Qt::KeyboardModifiers keys;
        vcl::TPoint start;
        vcl::TPoint end;
    };
    // Shift measures the dragged end from the fixed one and drops the shorter displacement. In the
    // last case the start goes to (130, 10), which is 10 left and 30 up from the end at (140, 40),
    // so it takes the end's x and lands on (140, 10).
    const Case cases[] = {
        {{140, 40}, {150, 70}, Qt::NoModifier, {40, 40}, {150, 70}},
        {{40, 40}, {60, 90}, Qt::NoModifier, {60, 90}, {140, 40}},
        // 90 right and 30 down from the start: horizontal.
        {{140, 40}, {130, 70}, Qt::ShiftModifier, {40, 40}, {130, 40}},
        // 30 right and 100 down: vertical.
        {{140, 40}, {70, 140}, Qt::ShiftModifier, {40, 40}, {40, 140}},
        {{40, 40}, {20, 60}, Qt::ShiftModifier, {20, 40}, {140, 40}},
        {{40, 40}, {130, 10}, Qt::ShiftModifier, {140, 10}, {140, 40}},
    };
    for (const Case& c : cases) {
        TTestLine* line = AddLine({40, 40}, {140, 40});
        Click({90, 40});
        ASSERT_EQ(PivotCount(), 2);
        Drag(c.handle, c.pointer, c.keys);
        EXPECT_EQ(line->Start(), c.start) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_EQ(line->End(), c.end) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動・サイズ変更"));
        // The next case puts its line in the same place, where a leftover would take the click or
        // the drag.
        delete line;
    }
}

TEST_F(LineGhostTest, ADrawnLineStartsAtTheSnappedPressPointAndIsOneUndoStep)
{
    // With the grid of 10, the press at (33, 27) becomes (30, 30) and the release at (91, 58)
    // becomes (90, 60).
    SnapToGrid10();
    TTestRect* other = AddRect({150, 100, 190, 140});
    Click({160, 110});
    ASSERT_TRUE(other->Selected());
    TTestLine* line = PrepareNewLine(Site);
    Press({33, 27});
    Move({91, 58});
    Release({91, 58});
    EXPECT_EQ(line->Start(), (vcl::TPoint{30, 30}));
    EXPECT_EQ(line->End(), (vcl::TPoint{90, 60}));
    EXPECT_TRUE(line->Visible());
    EXPECT_TRUE(line->Selected());
    EXPECT_FALSE(other->Selected());
    // Selecting the other object and preparing the line leave no steps of their own; only the
    // finished drag does.
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("追加"));
    ActionHistory->Undo();
    // Undo takes the line off the site but keeps the object alive, so its parent can still be
    // read.
    EXPECT_EQ(line->Parent(), nullptr);
}

TEST_F(LineGhostTest, ANewLineReleasedWithoutMovingOrCancelledLeavesNothing)
{
    for (bool cancel : {false, true}) {
        const TWatchedPtr<TDrawObject> line(PrepareNewLine(Site));
        Press({50, 50});
        if (cancel) {
            Move({80, 80});
            LoseFocus();
        }
        // The release arrives after the cancel as well, as it would from a real mouse, and must
        // not bring the line back.
        Release(cancel ? QPoint(80, 80) : QPoint(50, 50));
        EXPECT_FALSE(line) << cancel;
        EXPECT_TRUE(Site->DrawObjects().empty());
        EXPECT_EQ(ActionHistory->Count(), 0);
        EXPECT_EQ(GhostList->Count(), 0);
    }
}

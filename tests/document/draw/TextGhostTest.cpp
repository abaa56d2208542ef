/*
 * Drags the handles of a three-point text object on the edit fixture's site and checks which
 * handles it offers. AddStraightText supplies a selected text whose points lie on one line; such a
 * text has rectangle handles plus one bulge handle, while a bent one has only start, end and
 * bulge. The handles are rebuilt by Site->UpdatePivots(), so it is called after the text changes
 * and before they are counted.
 */
#include "document/draw/TestGhostObjects.h"

#include <gtest/gtest.h>

class TextGhostTest : public EditGhostFixture {
protected:
    // A selected straight text over (50, 60, 150, 90) with its handles.
    TTestText* AddStraightText(bool turnable = true)
    {
        auto* text = AddObject<TTestText>({50, 60, 150, 90});
        text->Turnable = turnable;
        text->SetCurve({50, 75}, {100, 75}, {150, 75});
        text->SetSelected(true);
        Site->UpdatePivots();
        return text;
    }
};

TEST_F(TextGhostTest, AStraightTextShowsTheRectangleHandlesAndABulgeHandleInItsMiddle)
{
    for (bool turnable : {false, true}) {
        TTestText* text = AddStraightText(turnable);
        // Nine either way: the bulge handle and eight others. In a turnable text two of the eight
        // are rotate handles, and index 2 is absent.
        ASSERT_EQ(PivotCount(), 9) << turnable;
        const std::vector<TPivot*> bulge = PivotsWithIndex(BulgePivotIndex);
        ASSERT_EQ(bulge.size(), 1u);
        EXPECT_NE(dynamic_cast<TBulgePivot*>(bulge[0]), nullptr);
        EXPECT_EQ(bulge[0]->Cursor(), vcl::crSizeNS);
        EXPECT_EQ(CentreOf(bulge[0]), QPoint(100, 75));
        EXPECT_EQ(PivotsWithIndex(RotatePivotIndex).size(), turnable ? 2u : 0u);
        EXPECT_EQ(PivotsWithIndex(2).size(), turnable ? 0u : 1u);
        EXPECT_TRUE(PivotsWithIndex(StartPivotIndex).empty());
        delete text;
    }
}

TEST_F(TextGhostTest, BendingATextHandsItsHandlesToTheCurveDesigner)
{
    TTestText* text = AddStraightText();
    // The press lands on the bulge handle in the middle, so only that point follows the mouse.
    Drag({100, 75}, {100, 55});
    EXPECT_EQ(text->Points().Bulge, (vcl::TPoint{100, 55}));
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("移動・サイズ変更"));
    Site->UpdatePivots();
    ASSERT_EQ(PivotCount(), 3);
    EXPECT_EQ(PivotsWithIndex(StartPivotIndex).size(), 1u);
    EXPECT_EQ(PivotsWithIndex(EndPivotIndex).size(), 1u);
    EXPECT_EQ(PivotsWithIndex(BulgePivotIndex).size(), 1u);
}

TEST_F(TextGhostTest, TheRectangleHandlesOfAStraightTextResizeIt)
{
    TTestText* text = AddStraightText();
    // This starts on the bottom-right corner: right and bottom move by 20 and 10, left and top
    // stay.
    Drag({150, 90}, {170, 100});
    EXPECT_EQ(text->Rect(), (vcl::TRect{50, 60, 170, 100}));
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("サイズ変更"));
}

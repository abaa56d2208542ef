/*
 * Drags the handles of a text object and checks which ghost answers. Each test puts a text on the
 * site, selects it and calls UpdatePivots before it counts or drags handles. A text with a flat
 * curve has the rectangle handles and one for the bulge; once bent, it has just the three of the
 * curve.
 */
#include "TestGhostObjects.h"

#include <gtest/gtest.h>

using TextGhostTest = EditGhostFixture;

namespace {

constexpr vcl::TRect TextRect{50, 60, 150, 90};

} // namespace

TEST_F(TextGhostTest, AStraightTextShowsTheRectangleHandlesAndABulgeHandleInItsMiddle)
{
    for (bool turnable : {false, true}) {
        auto* text = AddObject<TTestText>(TextRect);
        text->Turnable = turnable;
        text->SetCurve({50, 75}, {100, 75}, {150, 75});
        text->SetSelected(true);
        Site->UpdatePivots();
        // Nine either way: a turnable text has two handles with the rotate index and none with
        // index 2, so the handles change while their number stays.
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
    auto* text = AddObject<TTestText>(TextRect);
    text->SetCurve({50, 75}, {100, 75}, {150, 75});
    text->SetSelected(true);
    Site->UpdatePivots();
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
    auto* text = AddObject<TTestText>(TextRect);
    text->SetCurve({50, 75}, {100, 75}, {150, 75});
    text->SetSelected(true);
    Site->UpdatePivots();
    // Pulls the lower right corner by (20, 10), so just Right and Bottom move: 150 + 20 = 170 and
    // 90 + 10 = 100.
    Drag({150, 90}, {170, 100});
    EXPECT_EQ(text->Rect(), (vcl::TRect{50, 60, 170, 100}));
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("サイズ変更"));
}

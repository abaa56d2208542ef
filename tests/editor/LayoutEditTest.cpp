// Editing in the layout editor: selection by mouse, the shadow round the site, undo and redo.

#include "LayoutFixture.h"

#include "controls/UShadow.h"
#include "document/draw/UGhost.h"
#include "document/objects/ULOBackImage.h"
#include "platform/ui/SpeedButton.h"

namespace {

// Drives selection, clearing, undo, object insertion and the idle step on a site that holds two
// separate rectangles. SetUp places them, and the mouse tests turn logical coordinates into device
// points before sending events. Selection() then reports both states in the order left, right, so
// one comparison covers what was selected and what was left alone.
class LayoutEdit : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Layout()->act100->Execute();
        Left = AddRect({50, 50, 250, 150});
        Right = AddRect({350, 200, 550, 400});
        Site()->SetModified(false);
    }
    // A point on the rectangle's frame (its inside is empty and takes no clicks).
    QPoint OnFrame(TLORect* rect) const
    {
        vcl::TRect r;
        rect->GetLogRect(r);
        // Five units inside the left edge, at half height: for the left rectangle (50, 50, 250,
        // 150) this is (55, 100).
        return DevicePoint({r.Left + 5, (r.Top + r.Bottom) / 2});
    }
    std::vector<bool> Selection() const { return {Left->Selected(), Right->Selected()}; }

    TLORect* Left = nullptr;
    TLORect* Right = nullptr;
};

TEST_F(LayoutEdit, AClickSelectsShiftClickAddsAndAClickBesideDeselects)
{
    Click(Site(), OnFrame(Left));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false}));
    Click(Site(), OnFrame(Right), Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true}));
    // The point (650, 50) is clear of both rectangles, whose right edges are at 250 and 550.
    Click(Site(), DevicePoint({650, 50}));
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false}));
    Click(Site(), OnFrame(Right));
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true}));
}

TEST_F(LayoutEdit, ARubberBandSelectsWhatItEncloses)
{
    // The band starts on empty ground. It holds the left rectangle whole and ends at x 300, short
    // of the right one, which begins at 350.
    Drag(Site(), DevicePoint({20, 20}), DevicePoint({300, 180}));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false}));
    Drag(Site(), DevicePoint({20, 20}), DevicePoint({600, 450}));
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true}));
}

TEST_F(LayoutEdit, AClickOnTheShadowRoundTheSiteDeselectsAll)
{
    Left->SetSelected(true);
    Right->SetSelected(true);
    TShadow& shadow = *Layout()->Shadow1;
    // The point lies five pixels past the site's right edge. Going through the parent's
    // coordinates is right only while the shadow and the site share that parent, and the assertion
    // below catches a point that misses the shadow.
    const QPoint beside = shadow.mapFromParent(Site()->mapToParent(QPoint(Site()->width() + 5, Site()->height() / 2)));
    ASSERT_TRUE(shadow.rect().contains(beside));
    Click(&shadow, beside);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false}));
}

TEST_F(LayoutEdit, UndoAndRedoCoverTheEditsSinceTheFaceWasShown)
{
    Left->SetSelected(true);
    Site()->setFocus();
    ASSERT_TRUE(Layout()->DSAClear1->Execute());
    EXPECT_EQ(Site()->DrawObjects().size(), 1u);
    ASSERT_TRUE(Layout()->DSAUndo1->Execute());
    EXPECT_EQ(Site()->DrawObjects().size(), 2u);
    ASSERT_TRUE(Layout()->DSARedo1->Execute());
    EXPECT_EQ(Site()->DrawObjects().size(), 1u);

    Layout()->StoreFace();
    // Enabled is refreshed by Update, so it is read only after that. Storing the face has emptied
    // the history, and undo cannot reach back past it.
    Layout()->DSAUndo1->Update();
    EXPECT_FALSE(Layout()->DSAUndo1->Enabled());
}

TEST_F(LayoutEdit, ANewObjectTakesTheObjectMenuAndABackgroundTheFaceShape)
{
    auto* rect = new TLORect(nullptr);
    ASSERT_TRUE(InsertNewObject(Site(), rect, false, false));
    EXPECT_EQ(rect->PopupMenu(), Layout()->popupObject);

    auto paper = MatrixPaper();
    paper->SetFaceShape(TFaceShape::fsRoundRect);
    Document()->SetPaperInfo(paper.get());
    // The face must be loaded again after the paper changes, as the background is compared with
    // the layout's own FaceInfo.
    Layout()->LoadFace();
    auto* background = new TLOBackImage(nullptr);
    ASSERT_TRUE(InsertNewObject(Site(), background, false, false));
    EXPECT_EQ(background->GetFaceInfo()->FaceShape, TFaceShape::fsRoundRect);
    EXPECT_EQ(background->GetFaceInfo()->FaceRect, Layout()->FaceInfo().FaceRect);
}

TEST_F(LayoutEdit, TheIdleStepReturnsToTheSelectToolOnceNoDragIsLeft)
{
    TfrmLayout& layout = *Layout();
    // A creation tool of the select button's group is in use.
    auto* tool = new vcl::TSpeedButton(&layout);
    tool->setParent(layout.btnSelect->parentWidget());
    // Speed buttons with the same parent and group index exclude each other, so pressing this one
    // releases the select button.
    tool->SetGroupIndex(layout.btnSelect->GroupIndex());
    tool->SetDown(true);
    ASSERT_FALSE(layout.btnSelect->Down());
    Site()->SetCursor(vcl::crCross);
    SendMouse(Site(), QEvent::MouseButtonPress, DevicePoint({650, 450}), Qt::LeftButton, Qt::LeftButton);
    // A ghost in the list is the sign of a drag in progress. Without one the next idle step would
    // prove nothing about waiting for the release.
    ASSERT_GT(GhostList->Count(), 0);
    layout.IdleStep();
    EXPECT_FALSE(layout.btnSelect->Down());
    EXPECT_EQ(Site()->Cursor(), vcl::crCross);

    SendMouse(Site(), QEvent::MouseButtonRelease, DevicePoint({650, 450}), Qt::LeftButton, Qt::NoButton);
    // With the button released, the same call now puts back both the select tool and the default
    // cursor.
    layout.IdleStep();
    EXPECT_TRUE(layout.btnSelect->Down());
    EXPECT_FALSE(tool->Down());
    EXPECT_EQ(Site()->Cursor(), vcl::crDefault);
}

} // namespace

// Editing in the layout editor: selection by mouse, the shadow round the site, undo and redo.

#include "LayoutFixture.h"

#include "controls/UShadow.h"

namespace {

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
    Click(Site(), DevicePoint({650, 50}));
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false}));
    Click(Site(), OnFrame(Right));
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true}));
}

TEST_F(LayoutEdit, ARubberBandSelectsWhatItEncloses)
{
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
    Layout()->DSAUndo1->Update();
    EXPECT_FALSE(Layout()->DSAUndo1->Enabled());
}

} // namespace

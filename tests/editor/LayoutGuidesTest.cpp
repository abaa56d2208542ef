// The layout editor's guides, grid and move modes: guide drags from the rulers and on the
// site, the guide bar, the grid dialog and the move strip.

#include "LayoutFixture.h"

#include "editor/FGrid.h"

#include "controls/URuler.h"
#include "controls/USpinEdit.h"
#include "document/draw/UMoveGhost.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"

#include <QKeyEvent>

namespace {

// Exercises guides, the grid and the move strip by mouse events, dialogs and direct calls on the
// layout editor. A guide is a slot in the document holding one coordinate, with (0, 0) meaning
// free, and most guide checks go through UsedSlots. A new guide starts with a press on a ruler,
// but its moves and release are sent to the site, and DraggedGuide gives its slot until the drag
// ends. The grid belongs to the document as well, while the move options are in MoveSettings,
// which the strip both sets and follows.
class LayoutGuides : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Layout()->act100->Execute();
        // Some tests check that a guide or grid change marks the document, so the flag has to
        // start out clear.
        Document()->SetModified(false);
    }
    TGuide& Guides() const { return *Document()->Guide(); }
    TGrid& Grid() const { return *Document()->Grid(); }
    // The site point of a logical point, and a ruler's point at the same place.
    QPoint RulerPoint(TRuler* ruler) const { return QPoint(ruler->width() / 2, ruler->height() / 2); }
    // A new guide dragged from a ruler to the site's logical point, released with Modifiers.
    void DragNewGuide(bool vertical, const vcl::TPoint& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The ruler and the guide run the same way: the vertical ruler gives a guide with an x,
        // the horizontal one a guide with a y.
        TRuler* ruler = vertical ? Layout()->rlrVertical : Layout()->rlrHorizontal;
        SendMouse(ruler, QEvent::MouseButtonPress, RulerPoint(ruler), Qt::LeftButton, Qt::LeftButton);
        SendMouse(Site(), QEvent::MouseMove, DevicePoint(to), Qt::NoButton, Qt::LeftButton, modifiers);
        SendMouse(Site(), QEvent::MouseButtonRelease, DevicePoint(to), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    std::vector<vcl::TPoint> UsedSlots() const
    {
        std::vector<vcl::TPoint> used;
        for (int i = 0; i < Guides().Count(); ++i)
            if (Guides().GetPos(i) != vcl::TPoint{0, 0})
                used.push_back(Guides().GetPos(i));
        return used;
    }
};

TEST_F(LayoutGuides, ANewGuideFromARulerLandsOnWholeMillimetresOrWithShiftOnTenths)
{
    DragNewGuide(false, {200, 123});
    // Without Shift the position snaps to whole millimetres, ten units each, so 123 becomes 120.
    EXPECT_EQ(UsedSlots(), (std::vector<vcl::TPoint>{{0, 120}}));
    EXPECT_TRUE(Guides().Enabled());
    EXPECT_TRUE(Guides().Visible());
    EXPECT_TRUE(Document()->Modified());
    // With no drag in progress the slot number is -1.
    EXPECT_EQ(Layout()->DraggedGuide(), -1);

    // The device pixel of logical x 247 lies between whole millimetres.
    const int x = Site()->DevToLog(Site()->LogToDev({247, 300})).X;
    // The site sees only pixels, so the expected x is taken to the device and back. Were it a
    // multiple of ten, snapping to millimetres would give the same result and Shift would not be
    // tested.
    ASSERT_NE(x % 10, 0);
    DragNewGuide(true, {247, 300}, Qt::ShiftModifier);
    EXPECT_EQ(UsedSlots(), (std::vector<vcl::TPoint>{{0, 120}, {x, 0}}));
}

TEST_F(LayoutGuides, TheHintNamesTheDistancesAndOffTheFaceOrAtZeroTheDeletion)
{
    const int height = Site()->LogHeight();
    TRuler* ruler = Layout()->rlrHorizontal;
    SendMouse(ruler, QEvent::MouseButtonPress, RulerPoint(ruler), Qt::LeftButton, Qt::LeftButton);
    ASSERT_GE(Layout()->DraggedGuide(), 0);
    // The hint window is looked up at each call, so the lambda reads the caption as it stands
    // after the latest move.
    const auto hint = [this] { return Layout()->findChild<vcl::THintWindow*>()->Caption(); };
    SendMouse(Site(), QEvent::MouseMove, DevicePoint({100, 150}), Qt::NoButton, Qt::LeftButton);
    // At y 150 the guide is 15.0 mm from the top, and the rest of the height, 500 - 150 = 350
    // units, is measured from the bottom.
    EXPECT_EQ(hint(), QStringLiteral("上から15.0mm 下から%1").arg(TfrmLayout::MillimetreText(height - 150)));
    // Two units snap to 0, a position that a guide cannot hold because it marks a free slot.
    SendMouse(Site(), QEvent::MouseMove, DevicePoint({100, 2}), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(hint(), QStringLiteral("ｶﾞｲﾄﾞ削除"));
    // Released there, at 0, the guide is deleted like one dragged off the face.
    SendMouse(Site(), QEvent::MouseButtonRelease, DevicePoint({100, 2}), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(UsedSlots().empty());
    EXPECT_FALSE(Guides().Enabled());
}

TEST_F(LayoutGuides, AGuideDraggedOffTheFaceIsDeletedAndTheLastOneSwitchesGuidesOff)
{
    DragNewGuide(false, {200, 200});
    DragNewGuide(true, {300, 200});
    ASSERT_EQ(UsedSlots().size(), 2u);
    // Picked up on the site and dropped beyond the right edge.
    Drag(Site(), DevicePoint({300, 350}), DevicePoint({Site()->LogWidth() + 30, 350}));
    EXPECT_EQ(UsedSlots(), (std::vector<vcl::TPoint>{{0, 200}}));
    // One guide is left, so the guides stay on. They go off with the next drag, which takes the
    // last one away.
    EXPECT_TRUE(Guides().Enabled());
    Drag(Site(), DevicePoint({50, 200}), DevicePoint({50, -30}));
    EXPECT_TRUE(UsedSlots().empty());
    EXPECT_FALSE(Guides().Enabled());
    EXPECT_FALSE(Guides().Visible());
}

TEST_F(LayoutGuides, TheEleventhGuideIsRefusedAndACancelledNewGuideFreesItsSlot)
{
    // Slots 1 to 9 get guides at y 30 to 270, which leaves slot 0 as the only one for the new
    // guide.
    for (int i = 1; i <= 9; ++i)
        Guides().SetPos(i, vcl::TPoint{0, i * 30});
    TRuler* ruler = Layout()->rlrVertical;
    SendMouse(ruler, QEvent::MouseButtonPress, RulerPoint(ruler), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(Layout()->DraggedGuide(), 0);
    // The editor loses the activation before the button is released.
    Layout()->CancelGuideDrag();
    // The cancelled guide gives its slot back and the nine others are untouched.
    EXPECT_EQ(Guides().GetPos(0), (vcl::TPoint{0, 0}));
    EXPECT_EQ(UsedSlots().size(), 9u);

    // Now all ten slots are in use, so the next press must end in the message without starting a
    // drag.
    Guides().SetPos(0, vcl::TPoint{0, 5});
    ExpectMessage(QStringLiteral("ガイドは10本までです"));
    SendMouse(ruler, QEvent::MouseButtonPress, RulerPoint(ruler), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Layout()->DraggedGuide(), -1);
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(LayoutGuides, OverAGuideTheCursorIsTheSizeArrowAndTheIdleStepLeavesIt)
{
    Guides().SetPos(0, vcl::TPoint{300, 0});
    Guides().SetEnabled(true);
    Guides().SetVisible(true);
    // No button is held here: passing over the guide is enough to change the cursor, and moving
    // 100 units away restores it.
    SendMouse(Site(), QEvent::MouseMove, DevicePoint({300, 200}), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Site()->Cursor(), vcl::crSizeWE);
    SendMouse(Site(), QEvent::MouseMove, DevicePoint({400, 200}), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Site()->Cursor(), vcl::crDefault);
}

TEST_F(LayoutGuides, TheGuideBarSwitchesGuidesAndStartsWithTwoThroughTheCentre)
{
    Layout()->actGuideBar->Execute();
    EXPECT_TRUE(Guides().Enabled());
    EXPECT_TRUE(Guides().Visible());
    // Switched on with no guides set, the bar places a horizontal one at 500 / 2 = 250 and a
    // vertical one at 700 / 2 = 350.
    EXPECT_EQ(UsedSlots(), (std::vector<vcl::TPoint>{{0, Site()->LogHeight() / 2}, {Site()->LogWidth() / 2, 0}}));
    EXPECT_TRUE(Document()->Modified());
    Layout()->actGuideBar->Execute();
    EXPECT_FALSE(Guides().Enabled());
    EXPECT_FALSE(Guides().Visible());
    // Switching off only hides and disables the guides. Their positions are kept.
    EXPECT_EQ(UsedSlots().size(), 2u);
}

TEST_F(LayoutGuides, TheGridDialogEditsTheGridAndMarksTheDocument)
{
    // A hidden grid of 5 mm is the start, so that the visibility and size checked after the dialog
    // must come from it.
    Grid().SetVisible(false);
    Grid().SetSize(50);
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmGrid*>(modal);
        ASSERT_NE(dialog, nullptr);
        // A grid stored hidden opens with the display style disabled.
        EXPECT_FALSE(dialog->rgShape->isEnabled());
        dialog->chkVisible->SetChecked(true);
        EXPECT_TRUE(dialog->rgShape->isEnabled());
        // Index 1 is the line style, as LineShape confirms after the dialog closes.
        dialog->rgShape->SetItemIndex(1);
        dialog->chkEnabled->SetChecked(true);
        // The size is typed in millimetres and kept in tenths, so 2.5 becomes 25.
        dialog->esSize->SetText(QStringLiteral("2.5"));
        // Enter accepts as OK does.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(dialog, &enter);
    });
    Layout()->actGrid->Execute();
    EXPECT_EQ(Grid().Size(), 25);
    EXPECT_TRUE(Grid().Visible());
    EXPECT_TRUE(Grid().LineShape());
    EXPECT_TRUE(Grid().Enabled());
    EXPECT_TRUE(Document()->Modified());

    // The first run has marked the document, so the flag is cleared to show that Escape does not
    // mark it again.
    Document()->SetModified(false);
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmGrid*>(modal);
        ASSERT_NE(dialog, nullptr);
        // This change is made only to be thrown away: the grid must still be visible after Escape.
        dialog->chkVisible->SetChecked(false);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(dialog, &escape);
    });
    Layout()->actGrid->Execute();
    EXPECT_TRUE(Grid().Visible());
    EXPECT_FALSE(Document()->Modified());
}

TEST_F(LayoutGuides, TheMoveModeStripSetsTheOptionsAndFollowsThem)
{
    Layout()->MoveModeChange(1);
    EXPECT_TRUE(Grid().Enabled());
    EXPECT_TRUE(Grid().Visible());
    EXPECT_EQ(Layout()->Notebook1->ActivePage(), QStringLiteral("Grid"));
    // Mode 2 replaces mode 1, so the grid that was just switched on goes off again.
    Layout()->MoveModeChange(2);
    EXPECT_TRUE(MoveSettings.CircumMove);
    EXPECT_FALSE(Grid().Enabled());
    EXPECT_FALSE(Grid().Visible());
    EXPECT_EQ(Layout()->Notebook1->ActivePage(), QStringLiteral("Circumeference"));

    // The step box: "ステップなし" switches step moves off, the others set the angle.
    struct {
        int Index;
        bool Phased;
        int Angle;
    } const steps[] = {{0, false, 30}, {1, true, 6}, {3, true, 45}};
    for (const auto& c : steps) {
        Layout()->cmbPhasedStep->SetItemIndex(c.Index);
        Layout()->SyncMoveControls();
        EXPECT_EQ(MoveSettings.CircumPhased, c.Phased) << c.Index;
        if (c.Phased) {
            EXPECT_EQ(MoveSettings.PhaseAngle, c.Angle);
        }
    }
    // The strip follows options set elsewhere.
    MoveSettings.CircumMove = false;
    // With circular moves and the grid both off, the strip has to fall back to mode 0 and its
    // Normal page.
    Grid().SetEnabled(false);
    MoveSettings.Parallel = true;
    Grid().SetSize(120);
    Layout()->SyncMoveControls();
    EXPECT_EQ(Layout()->cmbMoveMode->ItemIndex(), 0);
    EXPECT_EQ(Layout()->Notebook1->ActivePage(), QStringLiteral("Normal"));
    EXPECT_TRUE(Layout()->btnParallel->Down());
    // Value gives the size in logical units, unlike the box's text, which is in millimetres.
    EXPECT_EQ(Layout()->seGridSize->Value(), 120);
}

TEST_F(LayoutGuides, AGridSizeTypedInTheStripMarksTheDocument)
{
    Layout()->MoveModeChange(1);
    // Typing is enough, with no button to confirm it: 3 mm reaches the grid as 30 units.
    Layout()->seGridSize->SetText(QStringLiteral("3"));
    EXPECT_EQ(Grid().Size(), 30);
    EXPECT_TRUE(Document()->Modified());
}

} // namespace

// The layout editor's zoom, snapping, status bar, idle step, modal rule and closing.

#include "LayoutFixture.h"

#include "controls/URuler.h"
#include "controls/UScaleScrollBox.h"
#include "controls/UShrinkPanel.h"
#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"

#include <QTest>

#include <climits>

namespace {

using LayoutView = LayoutFixture;

// A fixed step has to show in several places at once: the scale, the action, the menu item, the
// button of the automatic zoom, the site's size and both rulers.
TEST_F(LayoutView, AZoomStepSetsTheScaleAndItsCheckMark)
{
    TfrmLayout& layout = *Layout();
    layout.act150->Execute();
    EXPECT_EQ(layout.Scale(), 150);
    EXPECT_FALSE(layout.IsAutoScale());
    EXPECT_TRUE(layout.act150->Checked());
    // The menu items stand in the order of ZoomSteps, where 150 has index 4.
    EXPECT_TRUE(layout.ZoomMenuItems[4]->Checked());
    EXPECT_FALSE(layout.actAutoScale->Checked());
    EXPECT_FALSE(layout.btnAutoScale->Down());
    const vcl::TRect device = Site()->LogRectToDev({0, 0, Site()->LogWidth(), Site()->LogHeight()});
    EXPECT_EQ(Site()->width(), device.Right);
    EXPECT_EQ(Site()->height(), device.Bottom);
    // The rulers follow: millimetre 0 at the site's corner, at the site's scale.
    EXPECT_EQ(layout.rlrHorizontal->RulerOffset(), layout.ExScrollBox1->x() + Site()->x());
    // The vertical offset is the site's y alone, whereas the horizontal one also adds the x of the
    // scroll box.
    EXPECT_EQ(layout.rlrVertical->RulerOffset(), Site()->y());
    EXPECT_EQ(layout.rlrHorizontal->Scale(), 150);
    EXPECT_EQ(layout.rlrVertical->Scale(), 150);
}

TEST_F(LayoutView, TheAutomaticZoomFitsTheFaceIntoTheScrollBoxWithinItsEdge)
{
    TfrmLayout& layout = *Layout();
    // Starts from the small fixed step, so that the fit has to change the scale and take away a
    // check mark.
    layout.act25->Execute();
    layout.actAutoScale->Execute();
    ASSERT_TRUE(layout.IsAutoScale());
    EXPECT_TRUE(layout.actAutoScale->Checked());
    EXPECT_TRUE(layout.btnAutoScale->Down());
    EXPECT_FALSE(layout.act25->Checked());
    TExScrollBox& box = *layout.ExScrollBox1;
    const int edge = box.Edge();
    // The edge is kept free on all four sides: with an edge of 10 and a client width of 500 the
    // room runs from 10 to 490 and is 480 wide.
    const vcl::TRect room{edge, edge, box.ClientWidth() - edge, box.ClientHeight() - edge};
    EXPECT_GT(layout.Scale(), 100);
    EXPECT_LE(Site()->width(), room.Right - room.Left);
    EXPECT_LE(Site()->height(), room.Bottom - room.Top);
    // One percent more would not fit.
    const int fit = layout.Scale();
    // Set on the scaler directly, past the zoom commands. It is enough that one direction
    // overflows, because the tighter one decides the fit.
    Site()->Scaler()->SetScale(fit + 1);
    EXPECT_TRUE(Site()->width() > room.Right - room.Left || Site()->height() > room.Bottom - room.Top);
    layout.actAutoScale->Execute();
    EXPECT_EQ(layout.Scale(), fit);

    // The fit follows the window.
    const int before = layout.Scale();
    // Both directions grow, so there is more room whichever of them limited the fit.
    Main->resize(Main->width() + 300, Main->height() + 200);
    Drain();
    EXPECT_GT(layout.Scale(), before);
}

TEST_F(LayoutView, MagnifyAndReduceStepFromTheScaleAndStopAtTheEnds)
{
    struct TCase {
        int From;
        bool Magnify;
        int To;
    };
    // 87 lies between two steps and goes to the neighbour on either side, 100 or 75. 150 is a step
    // itself and goes on to 200, while 400 and 25 are the ends and stay.
    const TCase cases[] = {{87, true, 100}, {87, false, 75}, {400, true, 400}, {25, false, 25}, {150, true, 200}};
    TfrmLayout& layout = *Layout();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.From);
        // Begins in automatic mode, so that a step can be seen to leave it. The scaler then takes
        // the odd scale, which no zoom command would give.
        layout.actAutoScale->Execute();
        Site()->Scaler()->SetScale(c.From);
        (c.Magnify ? layout.actMagnify : layout.actReduce)->Execute();
        EXPECT_EQ(layout.Scale(), c.To);
        // At the ends the scale does not change, and the mode and check marks are left unchecked
        // there.
        if (c.To != c.From) {
            EXPECT_FALSE(layout.IsAutoScale());
            EXPECT_TRUE(layout.ZoomMenuItems[static_cast<size_t>(
                            std::find(TfrmLayout::ZoomSteps.begin(), TfrmLayout::ZoomSteps.end(), c.To)
                            - TfrmLayout::ZoomSteps.begin())]
                            ->Checked());
        }
    }
}

TEST_F(LayoutView, ClosingWritesTheZoomWhichTheNextEditorTakes)
{
    Layout()->act200->Execute();
    // Embedding no form closes the hosted editor; Drain lets the closing finish before the globals
    // are read.
    Main->FormPanel1->EmbedForm(nullptr);
    Drain();
    EXPECT_EQ(LayoutZoom, 200);
    // Both hooks are global and would otherwise outlast the editor that set them.
    EXPECT_FALSE(SnapCallback);
    EXPECT_FALSE(NewObjectHook);

    Main->actLayout->Execute();
    Drain();
    EXPECT_EQ(Layout()->Scale(), 200);
    EXPECT_TRUE(Layout()->act200->Checked());
    EXPECT_TRUE(SnapCallback);

    Layout()->actAutoScale->Execute();
    Main->FormPanel1->EmbedForm(nullptr);
    Drain();
    // A zoom of 0 stands for the automatic one, not for a scale.
    EXPECT_EQ(LayoutZoom, 0);
}

TEST_F(LayoutView, TheSheetPicturePanelKeepsItsStateThroughItsSetting)
{
    EXPECT_FALSE(Layout()->ShrinkPanelSheetImage->Shrinked());
    Layout()->ShrinkPanelSheetImage->SetShrinked(true);
    // The state is written on closing, so the setting is read between closing and reopening the
    // window.
    CloseMainWindow();
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("ShrinkPanelSheetImage"), false));
    OpenMainWindow();
    EXPECT_TRUE(Layout()->ShrinkPanelSheetImage->Shrinked());
}

// Sets a grid of 50 units and a guide at 205, only 5 units from the grid line at 200, so that the
// two compete for points between them. The scale is fixed at 100 % because the reach of the guides
// is measured in screen pixels.
class LayoutSnap : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        Layout()->act100->Execute();
        TGrid& grid = *Document()->Grid();
        grid.SetSize(50);
        grid.SetEnabled(true);
        TGuide& guide = *Document()->Guide();
        guide.SetEnabled(true);
        guide.SetPos(0, {205, 0});
    }
    vcl::TPoint Snap(const vcl::TPoint& point)
    {
        // Starts at 1, which is none of the expected results, so an axis that the callback leaves
        // unwritten shows up. The result is the distance to add to the point: 202 with -2 gives
        // 200.
        vcl::TPoint delta{1, 1};
        SnapCallback(nullptr, point, delta);
        return delta;
    }
};

TEST_F(LayoutSnap, EachAxisTakesTheNearerOfGuideAndGridAndAltTakesNeither)
{
    // Grid lines every 50 units, a guide at x 205: from 202 the grid is 2 units off and
    // the guide 3, from 207 the guide 2 and the grid 7, from 208 the guide 3.
    EXPECT_EQ(Snap({202, 48}), (vcl::TPoint{-2, 2}));
    EXPECT_EQ(Snap({207, 48}), (vcl::TPoint{-2, 2}));
    EXPECT_EQ(Snap({208, 48}), (vcl::TPoint{-3, 2}));

    Document()->Grid()->SetEnabled(false);
    // INT_MAX means that nothing is near on that axis. Without the grid, y has neither a line nor
    // a guide to go to.
    EXPECT_EQ(Snap({208, 48}), (vcl::TPoint{-3, INT_MAX}));
    // Beyond the guides' ten screen pixels (26 units at 100 %) nothing is near.
    EXPECT_EQ(Snap({260, 48}), (vcl::TPoint{INT_MAX, INT_MAX}));

    // The callback gets no key state, so a mouse move with Alt held has to tell the editor first.
    // The answer is then 0, which keeps the point where it is, and not INT_MAX.
    SendMouse(Site(), QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton, Qt::AltModifier);
    EXPECT_EQ(Snap({208, 48}), (vcl::TPoint{0, 0}));
}

class LayoutStatus : public LayoutFixture {
protected:
    // By index: 0 the mouse, 1 place and size, 2 the lock, 3 the print mark, 4 the scale, 5 the
    // sheet name.
    QString Panel(int index) const { return Main->StatusBar->Panels()->Items(index)->Text(); }
};

TEST_F(LayoutStatus, LengthsAreShownInMillimetresWithTheirSign)
{
    struct TCase {
        int Tenths;
        const char* Text;
    };
    // -5 is the case where the sign is easily lost, since -5 / 10 is 0 in whole numbers. INT_MIN
    // has no positive counterpart in an int, so simply negating it would overflow.
    const TCase cases[] = {{0, "0.0mm"}, {123, "12.3mm"}, {-5, "-0.5mm"}, {-1234, "-123.4mm"}, {INT_MIN, "-214748364.8mm"}};
    for (const TCase& c : cases)
        EXPECT_EQ(TfrmLayout::MillimetreText(c.Tenths), QString::fromUtf8(c.Text)) << c.Tenths;
}

TEST_F(LayoutStatus, ThePanelsShowTheTopmostSelectedObjectTheScaleAndTheSheet)
{
    ASSERT_EQ(Main->StatusBar->Panels()->Count(), 6);
    EXPECT_GT(Main->StatusBar->Panels()->Items(1)->Width(), Main->StatusBar->Panels()->Items(0)->Width());
    Layout()->act100->Execute();
    TLORect* below = AddRect({20, 30, 220, 130});
    // Added later and therefore above the other rectangle.
    TLORect* top = AddRect({0, 0, 100, 50});
    Layout()->IdleStep();
    EXPECT_EQ(Panel(1), QString());
    EXPECT_EQ(Panel(4), QStringLiteral("100%"));
    EXPECT_EQ(Panel(5), Document()->SheetName());

    below->SetSelected(true);
    top->SetSelected(true);
    // Only the upper object gets these marks, so panels 2 and 3 also tell which of the two is
    // described.
    top->SetMovable(false);
    top->SetDontPrint(true);
    Layout()->IdleStep();
    EXPECT_EQ(Panel(1), QStringLiteral("位置(0.0mm,0.0mm),ｻｲｽﾞ(10.0mm,5.0mm)"));
    EXPECT_EQ(Panel(2), QStringLiteral("固定"));
    EXPECT_EQ(Panel(3), QStringLiteral("印刷しない"));

    top->SetSelected(false);
    Layout()->IdleStep();
    // The lower rectangle in tenths of a millimetre: 20 and 30 give 2.0 and 3.0, and 220 - 20 by
    // 130 - 30 gives 20.0 by 10.0.
    EXPECT_EQ(Panel(1), QStringLiteral("位置(2.0mm,3.0mm),ｻｲｽﾞ(20.0mm,10.0mm)"));
    EXPECT_EQ(Panel(2), QString());
    EXPECT_EQ(Panel(3), QString());
}

TEST_F(LayoutStatus, TheMousePanelShowsTheLogicalPointUnderTheCursor)
{
    Layout()->act100->Execute();
    const QPoint at = DevicePoint({400, 250});
    // The idle step takes the place of the real cursor, so no mouse event is sent.
    QCursor::setPos(Site()->mapToGlobal(at));
    Layout()->IdleStep();
    // Converted back from the pixel instead of expecting (400, 250): a pixel covers about 2.6
    // units at 100 %, so rounding may shift the point.
    const vcl::TPoint logical = Site()->DevToLog({at.x(), at.y()});
    EXPECT_EQ(Panel(0), QStringLiteral("ﾏｳｽ(%1,%2)")
                            .arg(TfrmLayout::MillimetreText(logical.X), TfrmLayout::MillimetreText(logical.Y)));
}

TEST_F(LayoutView, BehindAModalFormTheListAnswersEveryUpdateItself)
{
    TfrmLayout& layout = *Layout();
    int ownUpdates = 0;
    // Takes the place of the action's own update handler and counts its calls.
    layout.act100->OnUpdate = [&](vcl::TObject*) { ++ownUpdates; };
    layout.act100->Update();
    EXPECT_EQ(ownUpdates, 1);

    vcl::TForm dialog(nullptr);
    bool handled = false;
    // Stays -1 if the modal handler never runs, which keeps the expected 0 from being met by
    // accident.
    int updatesBehind = -1;
    WhenModal([&](QWidget*) {
        const int before = ownUpdates;
        handled = layout.ActionList1->UpdateAction(layout.act100);
        layout.act100->Update();
        updatesBehind = ownUpdates - before;
        // Ends ShowModal, which would otherwise not return.
        dialog.SetModalResult(vcl::mrOk);
    });
    dialog.ShowModal();
    EXPECT_TRUE(handled);
    EXPECT_EQ(updatesBehind, 0);
}

TEST_F(LayoutView, EscapeReturnsToTheSelectToolAndEnterFocusesTheScrollBox)
{
    TfrmLayout& layout = *Layout();
    // Released first, so that Escape has something to change.
    layout.btnSelect->SetDown(false);
    Site()->setFocus();
    QTest::keyClick(Site(), Qt::Key_Escape);
    EXPECT_TRUE(layout.btnSelect->Down());
    QTest::keyClick(Site(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), layout.ExScrollBox1);
}

} // namespace

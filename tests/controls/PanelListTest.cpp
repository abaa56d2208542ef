/*
 * Checks a scrolling grid of panels cloned from one reference panel: how many clones exist, where
 * they stand, and how keys, selection and scroll bar move the view by whole lines. The fixture's
 * handlers write each item's look into the reference and record set-ups, creations and
 * destructions. Clones are built in the form's AfterConstruction, so the reference, sizes and
 * count are set before it. Tests then change one thing and read the clones, the bar and the
 * records.
 */
#include "controls/UBitmapScrollBar.h"
#include "controls/UPanelList.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollBar.h"
#include "support/ApplicationFixture.h"

#include <QTest>

using namespace vcl;

namespace {

// Ten items in panels of 100 x 50 on a list of 340 x 120: three a line, two lines shown,
// four lines in all. The reference shows its item's number and, on its child, a mark
// when selected.
class PanelListTest : public ApplicationFixture {
protected:
    PanelListTest()
    {
        Reference->setParent(&Form);
        Reference->hide();
        Mark->setParent(Reference);
        List->setParent(&Form);
        List->resize(340, 120);
        Bar->setParent(&Form);
        List->SetScrollBar(Bar);
        List->SetPanelWidth(100);
        List->SetPanelHeight(50);
        // The handler fills the reference and leaves its last argument alone, so the list carries
        // both captions over to the clone. One reference serves all items, so the mark must be
        // cleared as well as set, or it would stay for the item set up next.
        List->OnSetupPanel = [this](TObject*, TCustomControl*, int index, bool selected, bool&) {
            Reference->SetCaption(QString::number(index));
            Mark->SetCaption(selected ? QStringLiteral("*") : QString());
            Setups.push_back(index);
        };
        List->OnCreatePanel = [this](TObject*, TCustomControl*) { ++Created; };
        List->OnDestroyPanel = [this](TObject*, TCustomControl*) { ++Destroyed; };
        List->SetReferencePanel(Reference);
        List->SetCount(10);
        // The form ends its loading: the list builds its panels.
        Form.AfterConstruction();
        Form.show();
    }
    // GetPanel gives null for an item that isn't shown, and these helpers don't check, so the
    // index must be on view.
    QString CaptionOf(int index) const { return static_cast<TPanel*>(List->GetPanel(index))->Caption(); }
    QString MarkOf(int index) const
    {
        return List->GetPanel(index)->findChild<TPanel*>()->Caption();
    }

    // The handlers' records outlive the form, whose list reports its clones as it goes.
    std::vector<int> Setups;
    int Created = 0;
    int Destroyed = 0;
    TForm Form{nullptr};
    TPanel* Reference = new TPanel(&Form);
    TPanel* Mark = new TPanel(&Form);
    TPanelList* List = new TPanelList(&Form);
    TBitmapScrollBar* Bar = new TBitmapScrollBar(&Form);
};

TEST_F(PanelListTest, PanelsFillTheGridWithTheSpareSpaceSpreadEvenly)
{
    EXPECT_EQ(List->PerLine(), 3);
    EXPECT_EQ(List->VisibleLines(), 2);
    EXPECT_EQ(List->LineCount(), 4);
    EXPECT_EQ(Bar->Max(), 2);
    EXPECT_EQ(Bar->LargeChange(), 1);
    EXPECT_EQ(Created, 6);
    // Across, 340 - 300 = 40 spare pixels make four gaps of 10. Down, 120 - 100 = 20 make three
    // gaps of 6.67, so the rows start at 6.67 and 63.33, rounded.
    const int lefts[] = {10, 120, 230};
    const int tops[] = {7, 63};
    for (int item = 0; item < 6; ++item) {
        TCustomControl* panel = List->GetPanel(item);
        ASSERT_NE(panel, nullptr) << item;
        EXPECT_EQ(panel->geometry(), QRect(lefts[item % 3], tops[item / 3], 100, 50)) << item;
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(CaptionOf(item), QString::number(item));
    }
    EXPECT_EQ(List->GetPanel(6), nullptr);
    // The clones are nobody's on the form, so no stream of it holds them.
    EXPECT_EQ(Form.ComponentCount(), 4);

    // Fewer items need fewer clones.
    List->SetCount(2);
    EXPECT_EQ(Destroyed, 4);
    EXPECT_EQ(List->GetPanel(2), nullptr);
    EXPECT_EQ(Bar->Max(), 0);
}

TEST_F(PanelListTest, SelectionKeysAndPagesScrollByWholeLines)
{
    int selectChanges = 0;
    List->OnSelectChanged = [&](TObject*) { ++selectChanges; };
    List->SetSelectedIndex(9);
    EXPECT_EQ(List->TopIndex(), 6); // its line is the last one shown
    EXPECT_EQ(Bar->Position(), 2);
    EXPECT_EQ(MarkOf(9), QStringLiteral("*"));
    EXPECT_EQ(MarkOf(8), QString());

    // Arrow keys move the selection and scroll just as far as its line needs: Up to item 5 brings
    // the top to 3, and Down to item 8 finds its line already shown. Page keys move the view and
    // keep the selection.
    const struct {
        Qt::Key Key;
        int Selected;
        int TopIndex;
    } steps[] = {
        {Qt::Key_Left, 8, 6},  {Qt::Key_Up, 5, 3},       {Qt::Key_Down, 8, 3},
        {Qt::Key_Right, 9, 6}, {Qt::Key_Right, 9, 6},    {Qt::Key_Down, 9, 6},
        // The end of the list: no partial page.
        {Qt::Key_PageDown, 9, 6}, {Qt::Key_PageUp, 9, 3}, {Qt::Key_PageUp, 9, 0}, {Qt::Key_PageUp, 9, 0},
    };
    for (const auto& step : steps) {
        QTest::keyClick(List, step.Key);
        EXPECT_EQ(List->SelectedIndex(), step.Selected) << step.Key;
        EXPECT_EQ(List->TopIndex(), step.TopIndex) << step.Key;
    }
    // One change for selecting 9 at the start and four for the keys that reached 8, 5, 8 and 9; a
    // key that leaves the index alone reports nothing.
    EXPECT_EQ(selectChanges, 5);
    EXPECT_EQ(MarkOf(0), QString());

    Bar->SetPosition(1);
    List->UpdateFromScrollBar();
    EXPECT_EQ(List->TopIndex(), 3);
    EXPECT_EQ(CaptionOf(3), QStringLiteral("3"));
    List->SetSelectedIndex(10);
    EXPECT_EQ(List->SelectedIndex(), -1);
}

TEST_F(PanelListTest, WithOneLineShownAPageIsOneLine)
{
    // A page is otherwise one line less than is shown, which would be 0 here, so it has to be held
    // at one line, or 3 items.
    List->resize(340, 60);
    ASSERT_EQ(List->VisibleLines(), 1);
    const struct {
        Qt::Key Key;
        int TopIndex;
    } steps[] = {
        {Qt::Key_PageDown, 3}, {Qt::Key_PageDown, 6}, {Qt::Key_PageDown, 9},
        {Qt::Key_PageDown, 9}, // the last line
        {Qt::Key_PageUp, 6},
    };
    for (const auto& step : steps) {
        QTest::keyClick(List, step.Key);
        EXPECT_EQ(List->TopIndex(), step.TopIndex) << step.Key;
    }
}

TEST_F(PanelListTest, AHandlerThatFillsTheCloneMustIgnoreTheReference)
{
    // The first pass moves the top from 0 to 3 and the second back to 0, so panels are set up
    // again under each handler. Unless the flag is set, the reference's caption replaces what the
    // handler wrote to the clone.
    for (bool ignore : {false, true}) {
        List->OnSetupPanel = [&](TObject*, TCustomControl* target, int, bool, bool& ignoreReference) {
            static_cast<TPanel*>(target)->SetCaption(QStringLiteral("own"));
            ignoreReference = ignore;
        };
        Reference->SetCaption(QStringLiteral("reference"));
        List->SetTopIndex(ignore ? 0 : 3);
        EXPECT_EQ(CaptionOf(List->TopIndex()), ignore ? QStringLiteral("own") : QStringLiteral("reference"));
    }
}

TEST_F(PanelListTest, GrowingAfterScrollingToTheEndKeepsTheLastPageFull)
{
    List->SetTopIndex(6);
    List->resize(340, 170);
    EXPECT_EQ(List->VisibleLines(), 3);
    EXPECT_EQ(List->TopIndex(), 3);
    EXPECT_EQ(Bar->Max(), 1);
    EXPECT_EQ(Bar->LargeChange(), 2);
    EXPECT_EQ(CaptionOf(9), QStringLiteral("9"));
}

TEST_F(PanelListTest, NoLineOrAnIndexBeforeTheFirstSetsUpNothingOutsideTheList)
{
    List->SetTopIndex(-3);
    EXPECT_EQ(List->GetPanel(0)->y(), 63); // items 0..2 on the second row
    List->SetPanelWidth(400); // wider than the list: no panel fits a line
    List->SetCount(11);
    EXPECT_EQ(List->PerLine(), 0);
    List->SetTopIndex(5);
    EXPECT_EQ(Bar->Position(), 0);
    EXPECT_EQ(List->GetPanel(5), nullptr);
    for (int index : Setups)
        EXPECT_TRUE(index >= 0 && index < 11) << index;
}

TEST_F(PanelListTest, TheScrollBarIsABitmapOrAPlatformOneAndGoesWhenFreed)
{
    TPanel other(nullptr);
    try {
        List->SetScrollBar(&other);
        FAIL() << "a panel is no scroll bar";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ScrollBarプロパティにはTBitmapScrollBarかTScrollBarを指定してください"));
    }
    EXPECT_EQ(List->ScrollBar(), Bar);

    auto* platformBar = new TScrollBar(&Form);
    List->SetScrollBar(platformBar);
    EXPECT_EQ(platformBar->Max(), 2);
    List->SetTopIndex(3);
    EXPECT_EQ(platformBar->Position(), 1);
    delete platformBar;
    EXPECT_EQ(List->ScrollBar(), nullptr);

    // The clones can't outlive their model: all six on view are destroyed with it.
    delete Reference;
    EXPECT_EQ(List->GetPanel(0), nullptr);
    EXPECT_EQ(Destroyed, 6);
}

} // namespace

#include "platform/ui/ListBox.h"

#include "platform/ui/SentInput.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;

namespace {

// Five items of 20 pixels in a box whose frame leaves 60 pixels: three rows show.
struct TListBoxFixture : ::testing::Test {
    TListBoxFixture()
    {
        box.resize(100, 64);
        box.SetItemHeight(20);
        for (int i = 0; i < 5; ++i)
            box.Items()->AddObject(QStringLiteral("item %1").arg(i), &objects[i]);
        box.OnClick = [this](TObject*) { ++clicks; };
    }
    QPoint RowPoint(int row) const { return QPoint(10, 2 + row * 20 + 10); }

    TObject objects[5];
    TListBox box{nullptr};
    int clicks = 0;
};

struct TDrawCall {
    int Index;
    TRect Rect;
    bool Selected;
};

} // namespace

TEST_F(TListBoxFixture, OwnerDrawPaintsEachShownRowOnTheCanvasWithItsState)
{
    box.SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    box.SetItemIndex(1);
    std::vector<TDrawCall> calls;
    const TColor fills[] = {clRed, clLime, clBlue, clYellow, clAqua};
    box.OnDrawItem = [&](TObject* control, int index, const TRect& rect, TOwnerDrawState state) {
        EXPECT_EQ(control, &box);
        calls.push_back({index, rect, state.Contains(TOwnerDrawStateFlag::odSelected)});
        box.Canvas()->Brush()->SetColor(fills[index]);
        box.Canvas()->FillRect(rect);
    };
    const QImage image = box.grab().toImage();

    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].Index, i);
        EXPECT_EQ(calls[i].Rect, (TRect{2, 2 + 20 * i, 100 - 2 - box.findChild<QWidget*>()->width(), 22 + 20 * i}));
        EXPECT_EQ(calls[i].Selected, i == 1);
        const QColor c = image.pixelColor(10, 12 + 20 * i);
        EXPECT_EQ(RGB(c.red(), c.green(), c.blue()), fills[i]) << i;
    }
    EXPECT_EQ(box.ItemAtPos(TPoint{10, 45}, true), 2);
}

TEST_F(TListBoxFixture, ItemsKeepTheirObjectsAndTheSelectionStaysInRange)
{
    EXPECT_EQ(box.Items()->Objects(3), &objects[3]);
    box.SetItemIndex(4);
    box.Items()->Delete(0);
    EXPECT_EQ(box.ItemIndex(), -1) << "index 4 is past the end now";
    box.SetItemIndex(2);
    box.Items()->Delete(3);
    EXPECT_EQ(box.ItemIndex(), 2);
    for (int bad : {-2, 4, 100}) {
        box.SetItemIndex(bad);
        EXPECT_EQ(box.ItemIndex(), -1) << bad;
    }
    box.Clear();
    EXPECT_EQ(box.Count(), 0);
    EXPECT_EQ(clicks, 0) << "changes from code fire nothing";
}

TEST_F(TListBoxFixture, MousePressesSelectAndFireOnClickDoubleClickFiresOnDblClick)
{
    int doubleClicks = 0;
    box.OnDblClick = [&](TObject*) { ++doubleClicks; };
    SendClick(&box, RowPoint(2));
    EXPECT_EQ(box.ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    SendClick(&box, RowPoint(2));
    EXPECT_EQ(clicks, 2) << "a press on the selected item reports again";

    box.SetTopIndex(2);
    SendClick(&box, RowPoint(1));
    EXPECT_EQ(box.ItemIndex(), 3) << "rows count from the top index";

    box.Items()->Delete(4);
    box.Items()->Delete(3);
    box.SetTopIndex(0);
    const int before = clicks;
    SendClick(&box, QPoint(10, 62));
    EXPECT_EQ(clicks, before) << "below the last item";

    SendMouse(&box, QEvent::MouseButtonDblClick, RowPoint(0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(TListBoxFixture, KeysMoveTheSelectionAndScrollItIntoView)
{
    struct TCase {
        int Key;
        int Index;
        int Top;
    };
    // From no selection: Down takes the first item; PageDown moves by a page less one row.
    for (const TCase& c : {TCase{Qt::Key_Down, 0, 0}, TCase{Qt::Key_Down, 1, 0}, TCase{Qt::Key_PageDown, 3, 1},
                           TCase{Qt::Key_End, 4, 2}, TCase{Qt::Key_Down, 4, 2}, TCase{Qt::Key_Home, 0, 0},
                           TCase{Qt::Key_Up, 0, 0}}) {
        EXPECT_TRUE(SendKey(&box, c.Key));
        EXPECT_EQ(box.ItemIndex(), c.Index) << c.Key;
        EXPECT_EQ(box.TopIndex(), c.Top) << c.Key;
    }
    EXPECT_EQ(clicks, 5) << "only keys that changed the selection report";
}

TEST_F(TListBoxFixture, TheScrollBarShowsOnlyWhileItemsDoNotFit)
{
    auto* bar = box.findChild<QWidget*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(&box));
    box.SetItemIndex(4);
    EXPECT_EQ(box.TopIndex(), 2);
    EXPECT_EQ(box.ItemRect(4), (TRect{2, 42, 100 - 2 - bar->width(), 62}));
    box.SetItemHeight(12);
    EXPECT_FALSE(bar->isVisibleTo(&box));
    EXPECT_EQ(box.TopIndex(), 0);
    EXPECT_EQ(box.ItemRect(4), (TRect{2, 50, 98, 62}));
}

#include "platform/ui/ListBox.h"

#include "platform/ui/SentInput.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Eight items in 3 columns of 32 x 20 in a box whose frame leaves 96 x 60: all three rows show.
struct TListBoxColumns : ::testing::Test {
    TListBoxColumns()
    {
        box.resize(100, 64);
        box.SetItemHeight(20);
        box.SetColumns(3);
        for (int i = 0; i < 8; ++i)
            box.Items()->Add(QStringLiteral("item %1").arg(i));
        box.OnClick = [this](TObject*) { ++clicks; };
    }

    TListBox box{nullptr};
    int clicks = 0;
};

} // namespace

TEST_F(TListBoxColumns, ItemsLieRowByRowInEqualColumns)
{
    struct TCase {
        int Index;
        TRect Rect;
    };
    for (const TCase& c : {TCase{0, {2, 2, 34, 22}}, TCase{2, {66, 2, 98, 22}}, TCase{4, {34, 22, 66, 42}}})
        EXPECT_EQ(box.ItemRect(c.Index), c.Rect) << c.Index;
    EXPECT_EQ(box.ItemAtPos({40, 30}, true), 4);
    EXPECT_EQ(box.ItemAtPos({90, 10}, true), 2);
}

TEST_F(TListBoxColumns, SelectingAnItemOfAHiddenRowScrollsByRows)
{
    box.resize(100, 44);
    box.show();
    box.SetItemIndex(7);
    EXPECT_EQ(box.TopIndex(), 3);
    EXPECT_EQ(box.ItemRect(7).Top, 22);
    EXPECT_EQ(box.ItemAtPos({10, 30}, true), 6);
    box.SetItemIndex(0);
    EXPECT_EQ(box.TopIndex(), 0);
    // no item in the last cell
    EXPECT_EQ(box.ItemAtPos({80, 50}, true), -1);
}

TEST_F(TListBoxColumns, KeysStepItemsSidewaysAndRowsUpAndDown)
{
    box.SetItemIndex(1);
    struct TCase {
        int Key;
        int Index;
    };
    for (const TCase& c : {TCase{Qt::Key_Right, 2}, TCase{Qt::Key_Down, 5}, TCase{Qt::Key_Down, 7}, TCase{Qt::Key_Left, 6},
                           TCase{Qt::Key_Up, 3}, TCase{Qt::Key_Up, 0}, TCase{Qt::Key_Up, 0}}) {
        SendKey(&box, c.Key);
        EXPECT_EQ(box.ItemIndex(), c.Index) << c.Key;
    }
    EXPECT_EQ(clicks, 6);
}

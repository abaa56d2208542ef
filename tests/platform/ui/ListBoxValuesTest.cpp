#include "platform/ui/ListBox.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(ListBoxValues, ValuesTravelWithTheirItemsThroughExchangeAndNewItemsStartAtZero)
{
    TListBox box(nullptr);
    for (int i = 0; i < 3; ++i) {
        box.Items()->Add(QStringLiteral("sheet %1").arg(i));
        box.SetItemValue(i, 10 + i);
    }
    box.SetItemIndex(0);
    box.Exchange(0, 2);
    EXPECT_EQ(box.Items()->Strings(0), QStringLiteral("sheet 2"));
    EXPECT_EQ(box.ItemValue(0), 12);
    EXPECT_EQ(box.ItemValue(2), 10);
    EXPECT_EQ(box.ItemIndex(), 0);
    box.Items()->Add(QStringLiteral("copy"));
    EXPECT_EQ(box.ItemValue(3), 0);
    box.Items()->Delete(3);
    EXPECT_THROW(box.ItemValue(3), std::out_of_range);
}

/*
 * Checks that a radio group makes one button per line of its Items and keeps ItemIndex, the
 * checked button and OnClick in step. The index may change through a click, through code or
 * through a new list of items, and -1 stands for no selection.
 */
#include "platform/ui/RadioGroup.h"

#include "support/ApplicationFixture.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SentInput.h"

#include <gtest/gtest.h>

using RadioGroup = ApplicationFixture;

TEST_F(RadioGroup, ItemsMakeButtonsAndTheIndexFollowsClicksAndCode)
{
    vcl::TRadioGroup group(nullptr);
    group.resize(300, 60);
    std::vector<int> clicks;
    // Records the index as the handler sees it, which shows that ItemIndex is already up to date
    // when OnClick runs.
    group.OnClick = [&](vcl::TObject*) { clicks.push_back(group.ItemIndex()); };
    group.Items()->SetText(QStringLiteral("プロダクト\nクリエーター\nクリエーター(英語)"));
    group.SetColumns(3);
    group.SetItemIndex(1);
    EXPECT_TRUE(group.Buttons(1)->Checked());
    group.Buttons(2)->click();
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_FALSE(group.Buttons(1)->Checked());
    group.SetItemIndex(2); // unchanged
    group.SetItemIndex(7); // out of range: none
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_FALSE(group.Buttons(2)->Checked());
    // 1 came from code, 2 from the click and -1 from the index out of range. Setting 2 again added
    // nothing.
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, -1}));
    // three columns side by side on one row
    EXPECT_EQ(group.Buttons(0)->y(), group.Buttons(2)->y());
    EXPECT_LT(group.Buttons(0)->x(), group.Buttons(1)->x());
    EXPECT_LT(group.Buttons(1)->x(), group.Buttons(2)->x());
    group.SetColumns(1);
    EXPECT_EQ(group.Buttons(0)->x(), group.Buttons(2)->x());
    EXPECT_LT(group.Buttons(0)->y(), group.Buttons(2)->y());
}

TEST_F(RadioGroup, NewItemsKeepTheIndexWhileInRange)
{
    vcl::TRadioGroup group(nullptr);
    group.Items()->SetText(QStringLiteral("a\nb\nc"));
    group.SetItemIndex(2);
    // Index 2 exists among the four new items, so it is kept and now means "z". The single item
    // set afterwards ends at index 0, so the selection is dropped.
    group.Items()->SetText(QStringLiteral("x\ny\nz\nw"));
    EXPECT_EQ(group.ItemIndex(), 2);
    EXPECT_TRUE(group.Buttons(2)->Checked());
    EXPECT_EQ(group.Buttons(2)->Caption(), QStringLiteral("z"));
    group.Items()->SetText(QStringLiteral("x"));
    EXPECT_EQ(group.ItemIndex(), -1);
}

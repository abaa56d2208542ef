/*
 * Checks which actions on a list of checkable items toggle a box, which select an item, and which
 * event each one fires. Mouse clicks, the space key and SetChecked are compared through two
 * counters.
 */
#include "platform/ui/CheckListBox.h"

#include "platform/ui/SentInput.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(CheckListBox, TheBoxOrTheSpaceKeyTogglesAnItem)
{
    TCheckListBox box(nullptr);
    box.resize(120, 80);
    box.SetItemHeight(16);
    for (const char* item : {"No.", "タイトル", "時間"})
        box.Items()->Add(QString::fromUtf8(item));
    box.SetChecked(1, true);
    int checks = 0;
    int clicks = 0;
    box.OnClickCheck = [&](TObject*) { ++checks; };
    box.OnClick = [&](TObject*) { ++clicks; };
    box.show();
    EXPECT_FALSE(box.Checked(0));
    EXPECT_TRUE(box.Checked(1));
    // An index past the three items answers false instead of raising.
    EXPECT_FALSE(box.Checked(7));

    // On the box: selected and toggled; on the text: selected only.
    SendClick(&box, QPoint(8, 2 + 8));
    EXPECT_TRUE(box.Checked(0));
    EXPECT_EQ(box.ItemIndex(), 0);
    // Rows are 16 high below a 2 pixel edge, so y = 26 is the middle of row 1; x = 60 is past the
    // box.
    SendClick(&box, QPoint(60, 2 + 16 + 8));
    EXPECT_TRUE(box.Checked(1));
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(clicks, 2);
    box.setFocus();
    SendKey(&box, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_FALSE(box.Checked(1));
    EXPECT_EQ(checks, 2);
    // A change by code fires no OnClickCheck, so the count stays at 2.
    box.SetChecked(2, true);
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(box.Checked(2));
}

/*
 * Checks that a combo box calls its drop-down handler once, before the list shows, so items
 * replaced there are the ones displayed.
 */
#include "support/ApplicationFixture.h"

#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>

using namespace vcl;

TEST(ComboBox, TheItemsTheDropDownHandlerGivesAreTheOnesTheListShows)
{
    TComboBox box(nullptr);
    box.Items()->Add("old");
    box.SetDropDownCount(10);
    int drops = 0;
    box.OnDropDown = [&](TObject* sender) {
        EXPECT_EQ(sender, &box);
        ++drops;
        // The old item goes first, so exactly two rows prove that the list was refilled and not
        // appended to.
        box.Items()->Clear();
        for (const char* item : {"first", "second"})
            box.Items()->Add(item);
    };
    box.show();
    auto* combo = box.findChild<QComboBox*>();
    combo->showPopup();
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(combo->view()->model()->rowCount(), 2);
    EXPECT_EQ(combo->view()->model()->index(0, 0).data().toString(), QStringLiteral("first"));
    EXPECT_EQ(combo->maxVisibleItems(), 10);
    combo->hidePopup();
}

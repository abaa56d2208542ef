#include "support/ApplicationFixture.h"

#include "platform/ui/Form.h"
#include "platform/ui/TaskWindows.h"

using namespace vcl;

namespace {
using TaskWindowsTest = ApplicationFixture;
}

TEST_F(TaskWindowsTest, DisablesTheVisibleEnabledWindowsAndEnablesExactlyThoseAgain)
{
    TForm main(nullptr);
    TForm popup(nullptr);
    TForm hidden(nullptr);
    TForm disabled(nullptr);
    auto* gone = new TForm(nullptr);
    main.Show();
    popup.Show();
    disabled.Show();
    disabled.SetEnabled(false);
    gone->Show();

    const TTaskWindowList list = DisableTaskWindows(&popup);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_FALSE(gone->isEnabled());
    EXPECT_TRUE(popup.isEnabled());
    EXPECT_TRUE(hidden.isEnabled());
    EXPECT_EQ(list.size(), 2u);

    delete gone;
    EnableTaskWindows(list);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(disabled.isEnabled());
}

TEST_F(TaskWindowsTest, WithoutExceptionEveryWindowIsDisabled)
{
    TForm a(nullptr);
    TForm b(nullptr);
    a.Show();
    b.Show();
    const TTaskWindowList list = DisableTaskWindows(nullptr);
    EXPECT_FALSE(a.isEnabled());
    EXPECT_FALSE(b.isEnabled());
    EnableTaskWindows(list);
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(b.isEnabled());
}

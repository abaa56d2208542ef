#include "materials/shell/threads/FakeShellCtrls.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellNamespaceFixture.h"
#include "materials/shell/ShellUtils.h"
#include "materials/shell/threads/WatcherFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

namespace {

struct ShellCtrlListTest : ::testing::Test {
    TShellNamespaceFixture shell;
};

} // namespace

TEST_F(ShellCtrlListTest, VolumesThatGoAndComeAreReportedToEveryTreeView)
{
    const QString gone = shell.Roots().Volumes[0];
    const QString kept = shell.Roots().Volumes[1];
    const TItemIDList goneList = GetIDListFromPath(gone);
    TFakeTreeView first;
    TFakeListView listView;
    TFakeTreeView second;
    EXPECT_EQ(TShellCtrlList::Instance().Count(), 3);

    const QString come = shell.MakeFolder(QStringLiteral("vol0"));
    shell.Roots().Volumes = {come, kept};
    shell.Apply();
    TShellCtrlList::Instance().MountsChanged();
    ASSERT_TRUE(ReportsSettle({&first, &second}, 2));
    for (const TFakeTreeView* tree : {&first, &second}) {
        const TDeviceChangeData& removal = tree->Reports[0];
        EXPECT_EQ(removal.EventCode, DBT_DEVICEREMOVECOMPLETE);
        EXPECT_EQ(removal.Kind, TDeviceChangeData::MediaKind);
        EXPECT_EQ(removal.Text, " (" + gone + ")") << "the bracketed mount point alone";
        EXPECT_EQ(removal.IDList, goneList) << "the list the volume had while mounted";
        const TDeviceChangeData& arrival = tree->Reports[1];
        EXPECT_EQ(arrival.EventCode, DBT_DEVICEARRIVAL);
        EXPECT_EQ(arrival.Kind, TDeviceChangeData::MediaKind);
        EXPECT_EQ(arrival.Text, VolumeDisplayName(come)) << "as the namespace names the volume";
        EXPECT_EQ(arrival.IDList, GetIDListFromPath(come));
        EXPECT_FALSE(arrival.IDList.IsNull());
    }

    TShellCtrlList::Instance().MountsChanged();
    EXPECT_TRUE(ReportsSettle({&first, &second}, 2)) << "unchanged volumes give no report";
}

TEST_F(ShellCtrlListTest, NetworkMountsGiveOneReportEachWay)
{
    TFakeTreeView tree;
    shell.Roots().NetworkMounts << shell.MakeFolder(QStringLiteral("net/a")) << shell.MakeFolder(QStringLiteral("net/b"));
    shell.Apply();
    TShellCtrlList::Instance().MountsChanged();
    ASSERT_TRUE(ReportsSettle({&tree}, 1));

    shell.Roots().NetworkMounts = {shell.MakeFolder(QStringLiteral("net/c"))};
    shell.Apply();
    TShellCtrlList::Instance().MountsChanged();
    ASSERT_TRUE(ReportsSettle({&tree}, 3)) << "a mount that went and one that came";

    const int codes[] = {DBT_DEVICEARRIVAL, DBT_DEVICEREMOVECOMPLETE, DBT_DEVICEARRIVAL};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tree.Reports[i].EventCode, codes[i]);
        EXPECT_EQ(tree.Reports[i].Kind, TDeviceChangeData::NetworkKind);
        EXPECT_TRUE(tree.Reports[i].Text.isEmpty());
        EXPECT_TRUE(tree.Reports[i].IDList.IsNull());
    }
}

TEST_F(ShellCtrlListTest, TheFirstControlTakesTheVolumesAsTheyAreThen)
{
    shell.Roots().Volumes.removeLast();
    shell.Apply();
    TShellCtrlList::Instance().MountsChanged(); // nobody listed: nothing to tell
    {
        TFakeTreeView tree;
        TShellCtrlList::Instance().Add(tree);
        EXPECT_EQ(TShellCtrlList::Instance().Count(), 1) << "listed once";
        TShellCtrlList::Instance().MountsChanged();
        EXPECT_TRUE(ReportsSettle({&tree}, 0));
    }
    EXPECT_EQ(TShellCtrlList::Instance().Count(), 0);
}

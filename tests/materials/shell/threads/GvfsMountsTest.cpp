#include "materials/shell/threads/FakeShellCtrls.h"

#include "materials/shell/MountsNotifier.h"
#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellCtrlList.h"
#include "materials/shell/ShellNamespaceFixture.h"
#include "materials/shell/ShellRoots.h"

#include <gtest/gtest.h>

namespace {

// The namespace's roots with a GVfs folder in the temporary runtime folder, whose
// sub-folders are network mounts as the system's roots list them.
struct GvfsMountsTest : ::testing::Test {
    void SetUp() override
    {
        Gvfs = shell.MakeFolder(QStringLiteral("run/gvfs"));
        shell.Roots().GvfsFolder = Gvfs;
        TShellCtrlList::Instance().SetGvfsPollInterval(PollInterval);
        SetShellRootsProvider([base = shell.Roots()] {
            TShellRoots roots = base;
            roots.NetworkMounts << GvfsMounts(roots.GvfsFolder);
            return roots;
        });
    }
    void TearDown() override { TShellCtrlList::Instance().SetGvfsPollInterval(std::chrono::milliseconds(2000)); }

    static constexpr std::chrono::milliseconds PollInterval{20};

    TShellNamespaceFixture shell;
    QString Gvfs;
};

} // namespace

TEST_F(GvfsMountsTest, AGvfsMountThatComesOrGoesIsReportedAsANetworkChange)
{
    TFakeTreeView tree;
    ASSERT_TRUE(QDir().mkdir(Gvfs + QStringLiteral("/sftp:host=server")));
    ASSERT_TRUE(ReportsSettle({&tree}, 1)) << "no call of MountsChanged by the test";
    EXPECT_EQ(tree.Reports[0].EventCode, DBT_DEVICEARRIVAL);
    EXPECT_EQ(tree.Reports[0].Kind, TDeviceChangeData::NetworkKind);

    ASSERT_TRUE(QDir().rmdir(Gvfs + QStringLiteral("/sftp:host=server")));
    ASSERT_TRUE(ReportsSettle({&tree}, 2));
    EXPECT_EQ(tree.Reports[1].EventCode, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(tree.Reports[1].Kind, TDeviceChangeData::NetworkKind);
    EXPECT_TRUE(tree.Reports[1].Text.isEmpty());
}

TEST_F(GvfsMountsTest, AFileInTheGvfsFolderIsNoMount)
{
    TFakeTreeView tree;
    shell.MakeFile(QStringLiteral("run/gvfs/stray"));
    EXPECT_TRUE(ReportsSettle({&tree}, 0));
}

namespace {

int Warnings = 0;

void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        ++Warnings;
}

} // namespace

TEST(MountsNotifierTest, AMissingGvfsFolderIsNoFaultAndIsSeenOnceMade)
{
    const TShellNamespaceFixture shell;
    int changes = 0;
    Warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    {
        const TMountsNotifier none(QString(), std::chrono::milliseconds(10), [&changes] { ++changes; });
        EXPECT_FALSE(none.FollowsGvfsMounts());
    }
    const TMountsNotifier notifier(shell.Path(QStringLiteral("run/gvfs")), std::chrono::milliseconds(10),
                                   [&changes] { ++changes; });
    RunEventsFor(50);
    qInstallMessageHandler(previous);
    EXPECT_EQ(Warnings, 0) << "a missing folder is no fault";
    EXPECT_EQ(changes, 0);

    shell.MakeFolder(QStringLiteral("run/gvfs"));
    RunEventsFor(50);
    EXPECT_EQ(changes, 0) << "an empty folder holds no mount";
    shell.MakeFolder(QStringLiteral("run/gvfs/smb-share:server=nas,share=music"));
    EXPECT_TRUE(EventsUntil([&changes] { return changes == 1; }));
    RunEventsFor(50);
    EXPECT_EQ(changes, 1) << "the same list is no change";
}

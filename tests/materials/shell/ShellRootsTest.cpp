#include "materials/shell/ShellRoots.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets XDG_RUNTIME_DIR (unset for an empty value) while it lives.
class TRuntimeFolder {
public:
    explicit TRuntimeFolder(const QString& folder)
        : FOld(qgetenv("XDG_RUNTIME_DIR")), FWasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        if (folder.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    ~TRuntimeFolder()
    {
        if (FWasSet)
            qputenv("XDG_RUNTIME_DIR", FOld);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QByteArray FOld;
    bool FWasSet;
};

} // namespace

TEST(ShellRootsTest, TheGvfsFolderIsInTheRuntimeFolderAndItsSubFoldersAreNetworkMounts)
{
    const QTemporaryDir runtime;
    const QString gvfs = QDir::cleanPath(runtime.path() + QStringLiteral("/gvfs"));
    ASSERT_TRUE(QDir().mkpath(gvfs + QStringLiteral("/smb-share:server=nas,share=music")));
    QFile stray(gvfs + QStringLiteral("/stray"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    {
        const TRuntimeFolder set(runtime.path());
        const TShellRoots roots = SystemShellRoots();
        EXPECT_EQ(roots.GvfsFolder, gvfs);
        EXPECT_TRUE(roots.NetworkMounts.contains(gvfs + QStringLiteral("/smb-share:server=nas,share=music")));
        EXPECT_FALSE(roots.NetworkMounts.contains(gvfs + QStringLiteral("/stray"))) << "a file is no mount";
    }
    const TRuntimeFolder unset(QString{});
    EXPECT_TRUE(SystemShellRoots().GvfsFolder.isEmpty());
    EXPECT_TRUE(GvfsMounts(QString()).isEmpty());
    EXPECT_TRUE(GvfsMounts(runtime.path() + QStringLiteral("/missing")).isEmpty());
}

#include "WatcherFixtures.h"

#include "materials/shell/ShellDropJob.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

#include <memory>
#include <optional>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whether A and B lie on different mounted file systems.
bool OnOtherFileSystems(const QString& a, const QString& b)
{
    return QStorageInfo(a).rootPath() != QStorageInfo(b).rootPath();
}

void Write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

class ShellDropJobTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Source = Scratch.Folder(QStringLiteral("source"));
        Target = Scratch.Folder(QStringLiteral("target"));
        Write(Source + "/a.txt", "a");
        Scratch.Folder(QStringLiteral("source/tree/inner"));
        Write(Source + "/tree/inner/.hidden", "h");
    }
    // Runs a drop to its end; the result it reported.
    TShellDropResult Drop(const QStringList& sources, Qt::DropAction action, const QString& target = {})
    {
        std::optional<TShellDropResult> result;
        int reports = 0;
        TShellDropJob job(sources, target.isEmpty() ? Target : target, action, [&](const TShellDropResult& r) {
            result = r;
            ++reports;
        });
        EXPECT_TRUE(EventsUntil([&] { return job.Finished(); }));
        EXPECT_EQ(reports, 1);
        return result.value_or(TShellDropResult{});
    }

    TScratchFolders Scratch;
    QString Source;
    QString Target;
};

TEST_F(ShellDropJobTest, ACopyTakesFoldersWithEverythingInThemAndLeavesTheSources)
{
    const TShellDropResult result = Drop({Source + "/a.txt", Source + "/tree"}, Qt::CopyAction);
    EXPECT_TRUE(result.Message().isEmpty());
    EXPECT_EQ(Contents(Target + "/a.txt"), "a");
    EXPECT_EQ(Contents(Target + "/tree/inner/.hidden"), "h");
    EXPECT_EQ(Contents(Source + "/tree/inner/.hidden"), "h");
}

TEST_F(ShellDropJobTest, AMoveWithinOneFileSystemRenames)
{
    const TShellDropResult result = Drop({Source + "/a.txt", Source + "/tree"}, Qt::MoveAction);
    EXPECT_TRUE(result.Message().isEmpty());
    EXPECT_EQ(Contents(Target + "/tree/inner/.hidden"), "h");
    EXPECT_FALSE(QFileInfo::exists(Source + "/tree"));
    EXPECT_FALSE(QFileInfo::exists(Source + "/a.txt"));
}

TEST_F(ShellDropJobTest, AMoveAcrossFileSystemsCopiesAndThenRemovesTheOriginal)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/shelldrop-XXXXXX"));
    if (!other.isValid() || !OnOtherFileSystems(Source, other.path()))
        GTEST_SKIP() << "no second file system";
    EXPECT_EQ(ShellDropAction({Source + "/a.txt", Source + "/tree"}, other.path(), Qt::NoModifier), Qt::CopyAction);
    const TShellDropResult result = Drop({Source + "/tree"}, Qt::MoveAction, other.path());
    EXPECT_TRUE(result.Message().isEmpty());
    EXPECT_EQ(Contents(other.path() + "/tree/inner/.hidden"), "h");
    EXPECT_FALSE(QFileInfo::exists(Source + "/tree"));
}

TEST_F(ShellDropJobTest, ATakenNameIsSkippedNeverOverwrittenAndNamedInOneMessage)
{
    Write(Target + "/a.txt", "kept");
    Scratch.Folder(QStringLiteral("target/tree"));
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction}) {
        QFile::remove(Target + "/b.txt");
        Write(Source + "/b.txt", "b");
        const TShellDropResult result = Drop({Source + "/a.txt", Source + "/tree", Source + "/b.txt"}, action);
        EXPECT_EQ(result.Skipped, QStringList({Source + "/a.txt", Source + "/tree"})) << action;
        EXPECT_EQ(result.Message(), QStringLiteral("同じ名前のものがあるため、次のファイルは処理しませんでした。\na.txt\ntree"));
        EXPECT_EQ(Contents(Target + "/a.txt"), "kept");
        EXPECT_FALSE(QFileInfo::exists(Target + "/tree/inner")) << action;
        EXPECT_EQ(Contents(Source + "/a.txt"), "a") << "the skipped source stays";
        EXPECT_EQ(Contents(Target + "/b.txt"), "b") << "the others are done";
    }
}

TEST_F(ShellDropJobTest, ALinkPointsAtTheSource)
{
    EXPECT_TRUE(Drop({Source + "/a.txt"}, Qt::LinkAction).Message().isEmpty());
    EXPECT_EQ(QFileInfo(Target + "/a.txt").symLinkTarget(), Source + "/a.txt");
    EXPECT_EQ(Contents(Source + "/a.txt"), "a");
}

TEST_F(ShellDropJobTest, AFolderNeverGoesIntoItselfAndAMoveToItsOwnFolderChangesNothing)
{
    TShellDropResult result = Drop({Source + "/tree"}, Qt::CopyAction, Source + "/tree/inner");
    EXPECT_EQ(result.Failed, QStringList({Source + "/tree"}));
    EXPECT_EQ(result.Message(), QStringLiteral("次のファイルは処理できませんでした。\ntree"));
    EXPECT_FALSE(QFileInfo::exists(Source + "/tree/inner/tree"));
    result = Drop({Source + "/a.txt"}, Qt::MoveAction, Source);
    EXPECT_TRUE(result.Message().isEmpty());
    EXPECT_EQ(Contents(Source + "/a.txt"), "a");
    EXPECT_EQ(Drop({Source + "/gone.txt"}, Qt::CopyAction).Failed, QStringList({Source + "/gone.txt"}));
}

TEST_F(ShellDropJobTest, TheEffectFollowsTheKeysWithinOneFileSystem)
{
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Qt::DropAction expected;
    };
    const Case cases[] = {{Qt::NoModifier, Qt::MoveAction},
                          {Qt::ControlModifier, Qt::CopyAction},
                          {Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction},
                          {Qt::ShiftModifier, Qt::MoveAction}};
    for (const Case& c : cases)
        EXPECT_EQ(ShellDropAction({Source + "/a.txt"}, Target, c.modifiers), c.expected) << c.modifiers.toInt();
}

TEST_F(ShellDropJobTest, DroppedObjectsAreTheLocalFileURLsOfTheData)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Source + "/a.txt"), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(Source + "/tree/")});
    EXPECT_EQ(ShellDropPaths(&data), QStringList({Source + "/a.txt", Source + "/tree"}));
    QMimeData text;
    text.setText(QStringLiteral("a.txt"));
    EXPECT_TRUE(ShellDropPaths(&text).isEmpty());
    EXPECT_TRUE(ShellDropPaths(nullptr).isEmpty());
}

} // namespace

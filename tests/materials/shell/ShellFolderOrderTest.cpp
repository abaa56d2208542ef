// The folder's orders by column, sizes beyond 32 bits and renaming.

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellNamespaceFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ShellFolderOrder : public ::testing::Test {
protected:
    TShellFolder Volume() const { return *TShellFolder::Bind(GetIDListFromPath(FNamespace.Path("vol1"))); }
    TItemIDList Item(const QString& name) const { return LastItem(GetIDListFromPath(FNamespace.Path("vol1/" + name))); }

    // The names of the volume's objects sorted by Column.
    QStringList SortedBy(int column) const
    {
        const TShellFolder volume = Volume();
        std::vector<TItemIDList> items = volume.EnumObjects({TShellEnumFlag::Folders, TShellEnumFlag::NonFolders, TShellEnumFlag::IncludeHidden});
        std::sort(items.begin(), items.end(), [&](const TItemIDList& a, const TItemIDList& b) { return volume.CompareIDs(column, a, b).value_or(0) < 0; });
        QStringList names;
        for (const TItemIDList& item : items)
            names << volume.GetDisplayNameOf(item);
        return names;
    }

    void SetTime(const QString& name, int day) const
    {
        QFile file(FNamespace.Path("vol1/" + name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, day), QTime(12, 0)), QFileDevice::FileModificationTime));
    }

    TShellNamespaceFixture FNamespace;
};

TEST_F(ShellFolderOrder, ColumnsOrderFoldersFirstThenTheirKey)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/Zeta"));
    FNamespace.MakeFolder(QStringLiteral("vol1/alpha"));
    FNamespace.MakeFile(QStringLiteral("vol1/b.txt"), QByteArray(300, 'x'));
    FNamespace.MakeFile(QStringLiteral("vol1/C.png"), QByteArray(10, 'x'));
    FNamespace.MakeFile(QStringLiteral("vol1/.a"), QByteArray(200, 'x'));
    const QString locked = FNamespace.MakeFile(QStringLiteral("vol1/d.txt"), QByteArray(20, 'x'));
    SetTime(QStringLiteral("b.txt"), 3);
    SetTime(QStringLiteral("C.png"), 1);
    SetTime(QStringLiteral(".a"), 4);
    SetTime(QStringLiteral("d.txt"), 2);
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    const struct {
        int column;
        QStringList names;
    } cases[] = {
        {0, {"alpha", "Zeta", ".a", "b.txt", "C.png", "d.txt"}},      // names ignore case
        {1, {"alpha", "Zeta", "C.png", "d.txt", ".a", "b.txt"}},      // sizes
        {3, {"alpha", "Zeta", "C.png", "d.txt", "b.txt", ".a"}},      // dates
        {4, {"alpha", "Zeta", "b.txt", "C.png", ".a", "d.txt"}},      // "", "", "H", "R"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(SortedBy(c.column), c.names);
    }
    // Types: the two texts side by side in name order, after the folders.
    const QStringList byType = SortedBy(2);
    EXPECT_EQ(byType.mid(0, 2), (QStringList{"alpha", "Zeta"}));
    EXPECT_EQ(byType.indexOf(QStringLiteral("d.txt")), byType.indexOf(QStringLiteral("b.txt")) + 1) << byType.join(u' ').toStdString();
}

TEST_F(ShellFolderOrder, EqualListsFailuresAndDeeperLists)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/a/x"));
    FNamespace.MakeFolder(QStringLiteral("vol1/a/y"));
    FNamespace.MakeFolder(QStringLiteral("vol1/b"));
    const TShellFolder desktop;
    const TItemIDList ax = GetIDListFromPath(FNamespace.Path("vol1/a/x"));
    const TItemIDList ay = GetIDListFromPath(FNamespace.Path("vol1/a/y"));
    const TItemIDList a = GetIDListFromPath(FNamespace.Path("vol1/a"));
    const TItemIDList b = GetIDListFromPath(FNamespace.Path("vol1/b"));
    EXPECT_EQ(CompareIDLists(desktop, ax, ay), 2);
    EXPECT_EQ(CompareIDLists(desktop, ay, ax), 1);
    EXPECT_EQ(CompareIDLists(desktop, a, ax), 2); // a parent before its children
    EXPECT_EQ(CompareIDLists(desktop, ax, b), 2);
    EXPECT_EQ(CompareIDLists(desktop, ax, GetIDListFromPath(FNamespace.Path("vol1/a/x/"))), 0);
    EXPECT_EQ(CompareIDLists(desktop, ax, TItemIDList()), 3);
    EXPECT_FALSE(desktop.CompareIDs(5, ax, ay));
    EXPECT_TRUE(IsDesktopIDList(desktop, TItemIDList::Desktop()));
    EXPECT_FALSE(IsDesktopIDList(desktop, a));
    // The roots in the desktop's order: home, computer, network, trash, desktop entries.
    FNamespace.MakeFile(QStringLiteral("home/Desktop/0.txt"));
    const TItemIDList roots[] = {TItemIDList::Item(TShellItemKind::Home, QString()), GetSpecialFolderIDList(13),
                                 GetSpecialFolderIDList(14), GetSpecialFolderIDList(10), GetIDListFromPath(FNamespace.Path("home/Desktop/0.txt"))};
    for (size_t i = 0; i + 1 < std::size(roots); ++i)
        EXPECT_EQ(CompareIDLists(desktop, roots[i], roots[i + 1]), 2) << i;
}

TEST_F(ShellFolderOrder, SizesBeyondFourGigabytes)
{
    const qint64 fiveGB = qint64(5) << 30;
    const qint64 twoGB = qint64(2) << 30;
    for (const auto& [name, size] : {std::pair{QStringLiteral("big.bin"), fiveGB}, std::pair{QStringLiteral("mid.bin"), twoGB}}) {
        QFile file(FNamespace.Path("vol1/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size)); // sparse: takes no room
    }
    EXPECT_EQ(Volume().GetDataOf(Item(QStringLiteral("big.bin"))).Size, fiveGB);
    // Its low 32 bits (1 GB) would sort it before the 2 GB file.
    EXPECT_EQ(Volume().CompareIDs(1, Item(QStringLiteral("mid.bin")), Item(QStringLiteral("big.bin"))), -1);
}

TEST_F(ShellFolderOrder, RenameGivesTheNewItemAndNeverReplaces)
{
    FNamespace.MakeFile(QStringLiteral("vol1/old.txt"), "old");
    FNamespace.MakeFile(QStringLiteral("vol1/taken.txt"), "taken");
    FNamespace.MakeFolder(QStringLiteral("vol1/dir"));
    FNamespace.MakeFolder(QStringLiteral("vol1/emptydir"));
    const TShellFolder volume = Volume();
    const TItemIDList renamed = volume.SetNameOf(Item(QStringLiteral("old.txt")), QStringLiteral("新しい.txt"));
    EXPECT_EQ(renamed, TItemIDList::Item(TShellItemKind::File, QStringLiteral("新しい.txt")));
    EXPECT_TRUE(QFile::exists(FNamespace.Path("vol1/新しい.txt")));
    EXPECT_FALSE(QFile::exists(FNamespace.Path("vol1/old.txt")));
    // A taken name (a file, or an empty folder, which rename(2) would replace) fails.
    EXPECT_TRUE(volume.SetNameOf(renamed, QStringLiteral("taken.txt")).IsNull());
    EXPECT_TRUE(volume.SetNameOf(Item(QStringLiteral("dir")), QStringLiteral("emptydir")).IsNull());
    QFile taken(FNamespace.Path("vol1/taken.txt"));
    ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
    EXPECT_EQ(taken.readAll(), "taken");
    EXPECT_TRUE(QFile::exists(FNamespace.Path("vol1/dir")));
    for (const QString& bad : {QStringLiteral(""), QStringLiteral(".."), QStringLiteral("a/b")})
        EXPECT_TRUE(volume.SetNameOf(renamed, bad).IsNull()) << bad.toStdString();
    // The roots themselves keep their names.
    const TShellFolder desktop;
    EXPECT_TRUE(desktop.SetNameOf(GetSpecialFolderIDList(10), QStringLiteral("x")).IsNull());
    EXPECT_EQ(desktop.GetAttributesOf(GetSpecialFolderIDList(10), SFGAO_CANRENAME), 0u);
}

} // namespace

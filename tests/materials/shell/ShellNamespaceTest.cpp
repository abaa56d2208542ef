// The namespace over a temporary folder: parsing, paths, special folders, enumeration,
// names and attributes.

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellNamespaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList DisplayNames(const TShellFolder& folder, TShellEnumFlags flags)
{
    QStringList names;
    for (const TItemIDList& item : folder.EnumObjects(flags))
        names << folder.GetDisplayNameOf(item);
    names.sort();
    return names;
}

constexpr TShellEnumFlags All{TShellEnumFlag::Folders, TShellEnumFlag::NonFolders};

class ShellNamespace : public ::testing::Test {
protected:
    TShellNamespaceFixture FNamespace;
};

TEST_F(ShellNamespace, ItemCountsOfParsedPaths)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/a/b"));
    FNamespace.MakeFile(QStringLiteral("home/Desktop/note.txt"));
    const struct {
        QString path;
        int count;
    } cases[] = {
        {FNamespace.Path("vol1"), 2},           // computer, volume
        {FNamespace.Path("vol1/a/b"), 4},
        {FNamespace.Path("home"), 1},
        {FNamespace.Path("home/Documents"), 2}, // home, folder
        {FNamespace.Path("home/Desktop"), 2},   // the desktop folder itself lies in home
        {FNamespace.Path("home/Desktop/note.txt"), 1}, // its entries are the desktop's
        {FNamespace.Path("trash/files"), 1},
        {FNamespace.Path("net/server"), 2},     // network, mount
        {FNamespace.Path("vol1/a/../a/b/"), 4}, // cleaned
        {FNamespace.Path("vol1/missing"), -1},
        {FNamespace.Path("elsewhere"), -1},     // under no root
        {QStringLiteral("vol1"), -1},           // relative
        {QString(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(IDListItemCount(GetIDListFromPath(c.path)), c.count);
    }
    EXPECT_EQ(IDListItemCount(TItemIDList::Desktop()), 0);
}

TEST_F(ShellNamespace, ConcatenatingAParentAndAChildEqualsTheParsedPath)
{
    FNamespace.MakeFolder(QStringLiteral("vol2/photos"));
    FNamespace.MakeFile(QStringLiteral("vol2/photos/cat.png"));
    FNamespace.MakeFile(QStringLiteral("home/Desktop/note.txt"));
    FNamespace.MakeFolder(QStringLiteral("home/ドキュメント"));
    const TShellFolder desktop;
    for (const QString& parentPath : {FNamespace.Path("vol2/photos"), FNamespace.Path("home"), FNamespace.Path("vol2")}) {
        const std::optional<TShellFolder> parent = TShellFolder::Bind(GetIDListFromPath(parentPath));
        ASSERT_TRUE(parent);
        for (const TItemIDList& child : parent->EnumObjects(All)) {
            const TItemIDList absolute = ConcatIDLists(parent->AbsoluteIDList(), child);
            const QString path = parent->GetPathOf(child);
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(GetPathFromIDList(absolute), path);
            EXPECT_EQ(CompareIDLists(desktop, absolute, GetIDListFromPath(path)), 0);
        }
    }
    for (const TItemIDList& child : desktop.EnumObjects(All)) {
        const QString path = GetPathFromIDList(child);
        if (!path.isEmpty()) {
            EXPECT_EQ(CompareIDLists(desktop, child, GetIDListFromPath(path)), 0) << path.toStdString();
        }
    }
}

TEST_F(ShellNamespace, SpecialFoldersNameTheRoots)
{
    const TShellFolder desktop;
    const struct {
        int index;
        QString displayName;
        QString path;
    } cases[] = {
        {0, QStringLiteral("デスクトップ"), QString()},
        {5, QStringLiteral("Documents"), FNamespace.Path("home/Documents")},
        {10, QStringLiteral("ごみ箱"), FNamespace.Path("trash/files")},
        {12, QStringLiteral("Desktop"), FNamespace.Path("home/Desktop")},
        {13, QStringLiteral("コンピュータ"), QString()},
        {14, QStringLiteral("ネットワーク"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const TItemIDList list = GetSpecialFolderIDList(c.index);
        ASSERT_FALSE(list.IsNull());
        EXPECT_EQ(GetPathFromIDList(list), c.path);
        const std::optional<TShellFolder> parent = TShellFolder::Bind(list.Count() > 1 ? ParentIDList(list) : TItemIDList::Desktop());
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->GetDisplayNameOf(list.Count() > 0 ? LastItem(list) : list), c.displayName);
    }
    for (int index : {1, 2, 3, 4, 6, 7, 8, 9, 11, 15, -1})
        EXPECT_TRUE(GetSpecialFolderIDList(index).IsNull()) << index;
}

TEST_F(ShellNamespace, TheDesktopHoldsTheRootsAndTheDesktopFolderEntries)
{
    FNamespace.MakeFile(QStringLiteral("home/Desktop/note.txt"));
    FNamespace.MakeFile(QStringLiteral("home/Desktop/.hidden"));
    const TShellFolder desktop;
    EXPECT_EQ(DisplayNames(desktop, {TShellEnumFlag::Folders}),
              (QStringList{QStringLiteral("ごみ箱"), QStringLiteral("コンピュータ"), QStringLiteral("ネットワーク"), QStringLiteral("ホーム")}));
    EXPECT_EQ(DisplayNames(desktop, {TShellEnumFlag::NonFolders}), QStringList{QStringLiteral("note.txt")});
    EXPECT_EQ(DisplayNames(desktop, {TShellEnumFlag::NonFolders, TShellEnumFlag::IncludeHidden}),
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("note.txt")}));
    const std::optional<TShellFolder> computer = TShellFolder::Bind(GetSpecialFolderIDList(13));
    ASSERT_TRUE(computer);
    // No label on a temporary folder: the name is blank, the mount point follows.
    EXPECT_EQ(DisplayNames(*computer, All),
              (QStringList{QStringLiteral(" (") + FNamespace.Path("vol1") + u')', QStringLiteral(" (") + FNamespace.Path("vol2") + u')'}));
    const std::optional<TShellFolder> network = TShellFolder::Bind(GetSpecialFolderIDList(14));
    ASSERT_TRUE(network);
    EXPECT_EQ(DisplayNames(*network, All), QStringList{QStringLiteral("server (") + FNamespace.Path("net/server") + u')'});
}

TEST_F(ShellNamespace, EnumerationHidesDotNamesUnlessAsked)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/sub"));
    FNamespace.MakeFolder(QStringLiteral("vol1/.config"));
    FNamespace.MakeFile(QStringLiteral("vol1/a.txt"));
    FNamespace.MakeFile(QStringLiteral("vol1/.profile"));
    const std::optional<TShellFolder> volume = TShellFolder::Bind(GetIDListFromPath(FNamespace.Path("vol1")));
    ASSERT_TRUE(volume);
    const TShellEnumFlag folders = TShellEnumFlag::Folders, files = TShellEnumFlag::NonFolders, hidden = TShellEnumFlag::IncludeHidden;
    const struct {
        TShellEnumFlags flags;
        QStringList names;
    } cases[] = {
        {{folders}, {"sub"}},
        {{files}, {"a.txt"}},
        {{folders, files}, {"a.txt", "sub"}},
        {{folders, hidden}, {".config", "sub"}},
        {{folders, files, hidden}, {".config", ".profile", "a.txt", "sub"}},
        {{hidden}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(u' ').toStdString());
        EXPECT_EQ(DisplayNames(*volume, c.flags), c.names);
    }
}

TEST_F(ShellNamespace, AttributesOfRootsFoldersAndFiles)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/sub/inner"));
    FNamespace.MakeFolder(QStringLiteral("vol1/empty"));
    FNamespace.MakeFile(QStringLiteral("vol1/a.txt"));
    FNamespace.MakeFile(QStringLiteral("vol1/.hidden"));
    const QString locked = FNamespace.MakeFile(QStringLiteral("vol1/locked.txt"));
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    QFile::link(FNamespace.Path("vol1/a.txt"), FNamespace.Path("vol1/link.txt"));
    const uint32_t all = 0xFFFFFFFF;
    const struct {
        QString path;
        uint32_t has, hasNot;
    } cases[] = {
        {FNamespace.Path("vol1"), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET,
         SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_REMOVABLE},
        {FNamespace.Path("vol1/sub"), SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | SFGAO_CANRENAME | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_DROPTARGET,
         SFGAO_FILESYSANCESTOR | SFGAO_HIDDEN | SFGAO_READONLY},
        {FNamespace.Path("vol1/empty"), SFGAO_FOLDER, SFGAO_HASSUBFOLDER},
        {FNamespace.Path("vol1/a.txt"), SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANDELETE, SFGAO_FOLDER | SFGAO_LINK | SFGAO_DROPTARGET},
        {FNamespace.Path("vol1/.hidden"), SFGAO_HIDDEN, SFGAO_READONLY},
        {locked, SFGAO_READONLY | SFGAO_CANRENAME, SFGAO_HIDDEN},
        {FNamespace.Path("vol1/link.txt"), SFGAO_LINK, SFGAO_FOLDER},
        {FNamespace.Path("trash/files"), SFGAO_FOLDER | SFGAO_FILESYSTEM, SFGAO_DROPTARGET | SFGAO_CANDELETE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const TItemIDList absolute = GetIDListFromPath(c.path);
        const std::optional<TShellFolder> parent = TShellFolder::Bind(absolute.Count() > 1 ? ParentIDList(absolute) : TItemIDList::Desktop());
        ASSERT_TRUE(parent);
        const uint32_t attributes = parent->GetAttributesOf(LastItem(absolute), all);
        EXPECT_EQ(attributes & c.has, c.has);
        EXPECT_EQ(attributes & c.hasNot, 0u);
        // Only what the mask asks comes back.
        EXPECT_EQ(parent->GetAttributesOf(LastItem(absolute), SFGAO_FOLDER), attributes & SFGAO_FOLDER);
    }
    const TShellFolder desktop;
    EXPECT_EQ(desktop.GetAttributesOf(GetSpecialFolderIDList(13), all) & (SFGAO_FOLDER | SFGAO_FILESYSTEM), SFGAO_FOLDER);
    // Several items: what all of them have.
    const std::optional<TShellFolder> volume = TShellFolder::Bind(GetIDListFromPath(FNamespace.Path("vol1")));
    ASSERT_TRUE(volume);
    const std::vector<TItemIDList> both = {LastItem(GetIDListFromPath(FNamespace.Path("vol1/sub"))), LastItem(GetIDListFromPath(FNamespace.Path("vol1/a.txt")))};
    EXPECT_EQ(volume->GetAttributesOf(both, SFGAO_FOLDER | SFGAO_CANCOPY), SFGAO_CANCOPY);
}

TEST_F(ShellNamespace, ListsOfVanishedRootsOrForgedNamesResolveToNothing)
{
    FNamespace.MakeFolder(QStringLiteral("vol2/sub"));
    const TItemIDList onVolume = GetIDListFromPath(FNamespace.Path("vol2/sub"));
    ASSERT_EQ(IDListItemCount(onVolume), 3);
    FNamespace.Roots().Volumes.removeAll(FNamespace.Path("vol2"));
    FNamespace.Apply();
    EXPECT_EQ(GetPathFromIDList(onVolume), QString());
    EXPECT_FALSE(TShellFolder::Bind(onVolume));
    const TItemIDList home = TItemIDList::Item(TShellItemKind::Home, QString());
    for (const char* name : {"..", ".", "a/b", ""}) {
        SCOPED_TRACE(name);
        const TItemIDList forged = ConcatIDLists(home, TItemIDList::Item(TShellItemKind::Folder, QString::fromUtf8(name)));
        EXPECT_EQ(GetPathFromIDList(forged), QString());
        EXPECT_FALSE(TShellFolder::Bind(forged));
    }
    // A volume item only under the computer, a file never holds items.
    const TItemIDList volumeAtTop = TItemIDList::Item(TShellItemKind::Volume, FNamespace.Path("vol1"));
    EXPECT_EQ(GetPathFromIDList(volumeAtTop), QString());
    const QString file = FNamespace.MakeFile(QStringLiteral("home/f"));
    EXPECT_FALSE(TShellFolder::Bind(GetIDListFromPath(file)));
}

} // namespace

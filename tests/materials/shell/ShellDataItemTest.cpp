// The data items' types, names, paths, attributes and icons.

#include "materials/shell/ShellDataItem.h"
#include "materials/shell/ShellNamespaceFixture.h"

#include "platform/ui/SystemImageList.h"
#include "platform/ui/ImageList.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// An item placed by its absolute list, as the tree places its nodes' items.
class TPlacedItem : public TShellDataItem {
public:
    explicit TPlacedItem(const TItemIDList& absolute)
        : TShellDataItem(absolute.Count() == 0 ? GetSpecialFolderIDList(sfDesktopDirectory) : LastItem(absolute)),
          FLevel(absolute.Count())
    {
        FAbsoluteIDList = absolute;
        FParentIDList = FLevel > 1 ? ParentIDList(absolute) : TItemIDList::Desktop();
    }

    int GetIndex() const override { return 0; }
    int GetLevel() override { return FLevel; }
    const TItemIDList& GetParentIDList() override { return FParentIDList; }
    const TItemIDList& GetAbsoluteIDList() override
    {
        if (FAbsoluteIDList.IsNull())
            FAbsoluteIDList = FLevel > 1 ? ConcatIDLists(FParentIDList, FRelativeIDList) : FRelativeIDList;
        return FAbsoluteIDList;
    }
    bool IsValid() const override { return !FRelativeIDList.IsNull(); }

    void Rename(const TItemIDList& relative) { SetRelativeIDList(relative); }

private:
    int FLevel;
};

class ShellDataItem : public ::testing::Test {
protected:
    TShellNamespaceFixture FNamespace;
};

TEST_F(ShellDataItem, ItemTypesByLevelAndKind)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/photos"));
    FNamespace.MakeFile(QStringLiteral("vol1/photos/a.png"));
    FNamespace.MakeFile(QStringLiteral("home/Desktop/note.txt"));
    FNamespace.MakeFolder(QStringLiteral("home/Desktop/box"));
    const struct {
        const char* what;
        TItemIDList list;
        TShItemIDType type;
    } cases[] = {
        {"desktop", TItemIDList::Desktop(), itDeskTop},
        {"computer", GetSpecialFolderIDList(sfMyComputer), itMyComputer},
        {"network", GetSpecialFolderIDList(sfNetwork), itNetWork},
        {"trash", GetSpecialFolderIDList(sfBitBucket), itBitBucket},
        {"home", GetIDListFromPath(FNamespace.Path("home")), itFolder},
        {"file on the desktop", GetIDListFromPath(FNamespace.Path("home/Desktop/note.txt")), itFile},
        {"folder on the desktop", GetIDListFromPath(FNamespace.Path("home/Desktop/box")), itFolder},
        {"volume root", GetIDListFromPath(FNamespace.Path("vol1")), itRootDrive},
        {"network mount", GetIDListFromPath(FNamespace.Path("net/server")), itRootDrive},
        {"folder under home", GetIDListFromPath(FNamespace.Path("home/Documents")), itFolder},
        {"folder on a volume", GetIDListFromPath(FNamespace.Path("vol1/photos")), itFolder},
        {"file on a volume", GetIDListFromPath(FNamespace.Path("vol1/photos/a.png")), itFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.list.IsNull());
        EXPECT_EQ(TPlacedItem(c.list).GetItemType(), c.type);
    }
}

TEST_F(ShellDataItem, TheDesktopItemNamesTheDesktopAndHasTheDesktopFolderPath)
{
    TPlacedItem desktop(TItemIDList::Desktop());
    EXPECT_EQ(desktop.GetDisplayName(), QStringLiteral("デスクトップ"));
    EXPECT_EQ(desktop.GetPath(), FNamespace.Path("home/Desktop"));
    EXPECT_TRUE(desktop.HasAttribute(saFolder));
    EXPECT_FALSE(desktop.HasAttribute(saCanRename));
    TPlacedItem computer(GetSpecialFolderIDList(sfMyComputer));
    EXPECT_EQ(computer.GetPath(), QString());
    EXPECT_FALSE(computer.HasAttribute(saFileSystem));
}

TEST_F(ShellDataItem, TheDisplayNameIsAskedOnceAndARenameClearsIt)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/photos"));
    const QString old = FNamespace.MakeFile(QStringLiteral("vol1/photos/old.txt"));
    TPlacedItem item(GetIDListFromPath(old));
    EXPECT_EQ(item.GetDisplayName(), QStringLiteral("old.txt"));
    EXPECT_EQ(item.GetPath(), old);
    const TItemIDList renamed = item.GetParentFolder()->SetNameOf(item.RelativeIDList(), QStringLiteral("new.txt"));
    ASSERT_FALSE(renamed.IsNull());
    // Until the item is told, it keeps its answer: the name is not asked again.
    EXPECT_EQ(item.GetDisplayName(), QStringLiteral("old.txt"));
    item.Rename(renamed);
    EXPECT_EQ(item.GetDisplayName(), QStringLiteral("new.txt"));
    EXPECT_EQ(item.GetPath(), FNamespace.Path("vol1/photos/new.txt"));
    EXPECT_TRUE(item.HasAttribute(saCanRename));
}

TEST_F(ShellDataItem, IconsPerTypeOpenFolderIconAndLinkOverlay)
{
    FNamespace.MakeFolder(QStringLiteral("vol1/photos"));
    const QString png = FNamespace.MakeFile(QStringLiteral("vol1/a.png"));
    FNamespace.MakeFile(QStringLiteral("vol1/B.PNG"));
    FNamespace.MakeFile(QStringLiteral("vol1/c.txt"));
    QFile::link(png, FNamespace.Path("vol1/link.png"));
    const auto item = [&](const char* name) { return TPlacedItem(GetIDListFromPath(FNamespace.Path(QStringLiteral("vol1/") + name))); };
    TPlacedItem folder = item("photos"), first = item("a.png"), second = item("B.PNG"), text = item("c.txt"), link = item("link.png");
    EXPECT_NE(folder.GetOpenIconIndex(), folder.GetIconIndex());
    EXPECT_EQ(first.GetOpenIconIndex(), first.GetIconIndex());
    EXPECT_EQ(second.GetIconIndex(), first.GetIconIndex());
    EXPECT_NE(text.GetIconIndex(), first.GetIconIndex());
    EXPECT_NE(text.GetIconIndex(), folder.GetIconIndex());
    EXPECT_EQ(link.GetIconIndex(), first.GetIconIndex());
    EXPECT_EQ(link.GetOverlayIndex(), 1);
    EXPECT_EQ(first.GetOverlayIndex(), -1);
    const int roots[] = {TPlacedItem(TItemIDList::Desktop()).GetIconIndex(), TPlacedItem(GetSpecialFolderIDList(sfMyComputer)).GetIconIndex(),
                         TPlacedItem(GetSpecialFolderIDList(sfBitBucket)).GetIconIndex(),
                         TPlacedItem(GetIDListFromPath(FNamespace.Path("vol1"))).GetIconIndex()};
    for (int index : roots) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, vcl::SystemSmallImages()->Count());
        EXPECT_FALSE(vcl::SystemLargeImages()->Image(index).isNull());
    }
    EXPECT_NE(roots[0], roots[1]);
    EXPECT_NE(roots[1], roots[3]);
}

} // namespace

// Selections of shell objects and the drag object.

#include "materials/shell/ShellDragObject.h"
#include "materials/shell/ShellNamespaceFixture.h"

#include "platform/core/Exceptions.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ShellIDList : public ::testing::Test {
protected:
    TShellIDList Selection(const QString& folder, const QStringList& names) const
    {
        TShellIDList list(GetIDListFromPath(FNamespace.Path(folder)));
        for (const QString& name : names)
            list.Add(LastItem(GetIDListFromPath(FNamespace.Path(folder + u'/' + name))));
        return list;
    }

    TShellNamespaceFixture FNamespace;
};

TEST_F(ShellIDList, EffectsPathsAndAttributesOfASelection)
{
    FNamespace.MakeFile(QStringLiteral("vol1/a.txt"));
    FNamespace.MakeFolder(QStringLiteral("vol1/sub"));
    TShellIDList both = Selection(QStringLiteral("vol1"), {QStringLiteral("a.txt"), QStringLiteral("sub")});
    EXPECT_EQ(both.GetAllowedEffects(), SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME | SFGAO_CANDELETE);
    EXPECT_EQ(both.GetPaths(), (QStringList{FNamespace.Path("vol1/a.txt"), FNamespace.Path("vol1/sub")}));
    EXPECT_EQ(both.GetPath(2), QString());
    EXPECT_TRUE(both.HasAttribute(saFileSystem));
    EXPECT_FALSE(both.HasAttribute(saFolder)); // not every item is one
    // The roots under the desktop can be neither moved nor deleted.
    TShellIDList roots(TItemIDList::Desktop());
    roots.Add(GetSpecialFolderIDList(sfMyComputer));
    EXPECT_EQ(roots.GetAllowedEffects(), 0u);
    EXPECT_EQ(TShellIDList().GetAllowedEffects(), 0u);
}

TEST_F(ShellIDList, ADragObjectNeedsData)
{
    try {
        TShellDragObject drag(nullptr);
        FAIL() << "no exception";
    } catch (const vcl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("パラメータが不正です。"));
    }
    EXPECT_FALSE(TShellDragObject::OffersShellObjects(nullptr));
}

TEST_F(ShellIDList, ADragObjectListsTheLocalFilesUnderTheirParent)
{
    const QString a = FNamespace.MakeFile(QStringLiteral("vol1/a.txt"));
    const QString b = FNamespace.MakeFile(QStringLiteral("vol1/b.txt"));
    const QString c = FNamespace.MakeFile(QStringLiteral("vol2/c.txt"));
    QMimeData sameFolder;
    sameFolder.setUrls({QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.org/x")), QUrl::fromLocalFile(b)});
    const TShellDragObject drag(&sameFolder);
    EXPECT_EQ(drag.DataObject(), &sameFolder);
    EXPECT_EQ(drag.FileNames(), (QStringList{a, b}));
    EXPECT_EQ(drag.IDList().ParentIDList(), GetIDListFromPath(FNamespace.Path("vol1")));
    EXPECT_EQ(drag.IDList().GetPaths(), (QStringList{a, b}));
    EXPECT_TRUE(TShellDragObject::OffersShellObjects(&sameFolder));

    QMimeData twoFolders;
    twoFolders.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(c)});
    const TShellDragObject spread(&twoFolders);
    EXPECT_EQ(spread.IDList().ParentIDList(), TItemIDList::Desktop());
    EXPECT_EQ(spread.IDList().GetPaths(), (QStringList{a, c}));

    QMimeData remoteOnly;
    remoteOnly.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
    EXPECT_FALSE(TShellDragObject::OffersShellObjects(&remoteOnly));
    EXPECT_EQ(TShellDragObject(&remoteOnly).IDList().Count(), 0);
    QMimeData text;
    text.setText(QStringLiteral("x"));
    EXPECT_FALSE(TShellDragObject::OffersShellObjects(&text));
}

} // namespace

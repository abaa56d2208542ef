#include "ShellTreeFixture.h"

#include "materials/shell/ShellPopupMenu.h"

#include "platform/ui/SentInput.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QLineEdit>

using namespace vcl;

namespace {

using ShellTreeViewTest = ShellTreeFixture;

TEST_F(ShellTreeViewTest, TheDesktopIsExpandedWithItsFirstChildAndSelected)
{
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->Text(), QStringLiteral("デスクトップ"));
    EXPECT_EQ(Tree->Selected(), Root());
    EXPECT_TRUE(Root()->Expanded());
    ASSERT_NE(Home(), nullptr);
    EXPECT_EQ(Root()->GetFirstChild(), Home());
    EXPECT_TRUE(Home()->Expanded());
    EXPECT_EQ(ChildTexts(Home()), QStringList({".hidden", "a", "c", "Desktop", "Documents"}));
    EXPECT_TRUE(Child(Home(), "a")->HasChildren());
    EXPECT_FALSE(Child(Home(), "c")->HasChildren());
    EXPECT_TRUE(Tree->WatchedFolders().contains(Namespace.Path("home") + "/"));
}

TEST_F(ShellTreeViewTest, TheVirtualItemsSetSaysWhetherTrashAndNetworkShow)
{
    struct Case {
        TShVirtuaItems items;
        bool trash, network;
    };
    const Case cases[] = {{TShVirtuaItems{itBitBucket, itNetWork}, true, true},
                          {TShVirtuaItems{itNetWork}, false, true},
                          {TShVirtuaItems{}, false, false},
                          {TShVirtuaItems{itBitBucket}, true, false}};
    for (const Case& c : cases) {
        Tree->SetShVirtuaItems(c.items);
        const QStringList shown = ChildTexts(Root());
        EXPECT_EQ(shown.contains(QStringLiteral("ごみ箱")), c.trash) << shown.join(", ").toStdString();
        EXPECT_EQ(shown.contains(QStringLiteral("ネットワーク")), c.network) << shown.join(", ").toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("コンピュータ")));
    }
}

TEST_F(ShellTreeViewTest, HiddenFoldersGoWithoutIncludeHidden)
{
    Tree->SetIncludeHidden(false);
    EXPECT_EQ(ChildTexts(Home()), QStringList({"a", "c", "Desktop", "Documents"}));
    Tree->SetIncludeHidden(true);
    EXPECT_EQ(Child(Home(), ".hidden")->Count(), 0);
}

TEST_F(ShellTreeViewTest, ThePressAloneMarksTheSelectionFollowsOnlyAReleaseOverTheSameNode)
{
    TTreeNode* a = Child(Home(), "a");
    TTreeNode* c = Child(Home(), "c");
    SendMouseAt(QEvent::MouseButtonPress, OnText(a), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Tree->Selected(), Root());
    EXPECT_EQ(Tree->DropTarget(), a);
    SendMouseAt(QEvent::MouseButtonRelease, OnText(c), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Tree->Selected(), Root()) << "released elsewhere";
    EXPECT_EQ(Tree->DropTarget(), nullptr);
    SendMouseAt(QEvent::MouseButtonPress, OnText(c), Qt::LeftButton, Qt::LeftButton);
    SendMouseAt(QEvent::MouseButtonRelease, OnText(c), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Tree->Selected(), c);
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/c"));
}

TEST_F(ShellTreeViewTest, ADragOutIsAskedForPastTheThresholdAndMayBeRefused)
{
    TTreeNode* a = Child(Home(), "a");
    int asked = 0;
    Tree->OnShBeginDrag = [&](TObject*, TTreeNode* node, QPoint, int, int, bool& canDrag) {
        EXPECT_EQ(node, a);
        ++asked;
        canDrag = false;
    };
    const QPoint p = OnText(a);
    SendMouseAt(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendMouseAt(QEvent::MouseMove, p + QPoint(5, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    SendMouseAt(QEvent::MouseMove, p + QPoint(6, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    SendMouseAt(QEvent::MouseButtonRelease, p + QPoint(6, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Tree->Selected(), Root()) << "a drag selects nothing";
}

TEST_F(ShellTreeViewTest, PathsSelectTheirNodesAndTheSelectionHistoryIsKept)
{
    Tree->SetSelectedPath(Namespace.Path("home/a/b"));
    TTreeNode* b = Child(Child(Home(), "a"), "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Tree->Selected(), b);
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/a/b"));
    EXPECT_EQ(Tree->GetSelectedIDList(), GetIDListFromPath(Namespace.Path("home/a/b")));
    Tree->SetSelectedPath(Namespace.Path("home/c"));
    EXPECT_EQ(Tree->BackList(), std::vector<TTreeNode*>({Root(), b}));
    Tree->SetSelectedPath(Namespace.Path("home/nowhere"));
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/c")) << "an unknown path selects nothing";
    Child(Home(), "a")->Delete();
    EXPECT_EQ(Tree->BackList(), std::vector<TTreeNode*>({Root()})) << "deleted nodes leave the history";
}

// Finding a node re-read a parent's children for as long as they lacked the wanted folder,
// which never ended for a folder the tree does not show.
TEST_F(ShellTreeViewTest, FindingAFolderTheTreeDoesNotShowEndsAtItsDeepestShownAncestor)
{
    Tree->SetIncludeHidden(false);
    Tree->SetSelectedPath(Namespace.Path("home/.hidden/inner"));
    EXPECT_EQ(Tree->Selected(), Home());
    // A folder deleted since: its siblings sort after it.
    const TItemIDList gone = GetIDListFromPath(Namespace.Path("home/a/b"));
    ASSERT_TRUE(QDir(Namespace.Path("home/a/b")).removeRecursively());
    Namespace.MakeFolder(QStringLiteral("home/a/b2"));
    Tree->RefreshTree();
    EXPECT_EQ(Tree->FindNode(gone), Child(Home(), "a"));
    // A folder made since the children were read: they are read again once.
    Namespace.MakeFolder(QStringLiteral("home/a/new"));
    TTreeNode* found = Tree->FindNode(GetIDListFromPath(Namespace.Path("home/a/new")));
    EXPECT_EQ(ChildTexts(Child(Home(), "a")), QStringList({"b2", "new"}));
    EXPECT_EQ(found, Child(Child(Home(), "a"), "new"));
}

TEST_F(ShellTreeViewTest, RenamingInPlaceKeepsTheNodeExpandedAndItsChildren)
{
    TTreeNode* a = Child(Home(), "a");
    a->SetExpanded(true);
    ASSERT_TRUE(a->Expanded());
    ASSERT_TRUE(a->EditText());
    auto* editor = Tree->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("z"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(a->Text(), QStringLiteral("z"));
    EXPECT_TRUE(QFileInfo(Namespace.Path("home/z/b")).isDir());
    EXPECT_TRUE(a->Expanded());
    EXPECT_EQ(ChildTexts(a), QStringList({"b"}));
    EXPECT_EQ(ChildTexts(Home()), QStringList({".hidden", "c", "Desktop", "Documents", "z"})) << "sorted again";
    EXPECT_EQ(TShellTreeView::ItemOf(Child(a, "b"))->GetPath(), Namespace.Path("home/z/b"));
}

TEST_F(ShellTreeViewTest, TheDesktopAndVirtualFoldersCannotBeRenamed)
{
    EXPECT_FALSE(Root()->EditText());
    EXPECT_FALSE(Child(Root(), QStringLiteral("コンピュータ"))->EditText());
    Tree->SetReadOnly(true);
    EXPECT_FALSE(Child(Home(), "a")->EditText());
}

// Presses the right button on Node and, once its context menu is up, chooses Caption.
void ChooseFromMenu(TShellTreeView& tree, const TTreeNode* node, const QString& caption)
{
    WhenModal([caption](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text() == caption) {
                const QPoint p = menu->actionGeometry(action).center();
                SendMouse(menu, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
                SendMouse(menu, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
                return;
            }
        ADD_FAILURE() << "no " << caption.toStdString();
        menu->close();
    });
    const vcl::TRect r = node->DisplayRect(true);
    const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, tree.mapToGlobal(p));
    QApplication::sendEvent(&tree, &event);
}

TEST_F(ShellTreeViewTest, TheContextMenuRenamesInPlaceAndMarksACutFolder)
{
    auto* menu = new TShellPopupMenu(Tree.get());
    menu->SetReadOnly(false);
    Tree->SetShellPopupMenu(menu);
    EXPECT_FALSE(menu->AutoPopup());
    TTreeNode* c = Child(Home(), "c");
    SendMouseAt(QEvent::MouseButtonPress, OnText(c), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Tree->DropTarget(), c);
    ChooseFromMenu(*Tree, c, QStringLiteral("切り取り"));
    EXPECT_TRUE(c->Cut());
    EXPECT_EQ(Tree->DropTarget(), nullptr);
    EXPECT_EQ(Tree->Selected(), Root()) << "the menu selects nothing";
    SendMouseAt(QEvent::MouseButtonPress, OnText(c), Qt::RightButton, Qt::RightButton);
    ChooseFromMenu(*Tree, c, QStringLiteral("名前の変更"));
    EXPECT_TRUE(Tree->IsEditing());
}

} // namespace

#include "materials/shell/threads/WatcherFixtures.h"

#include "materials/shell/ShellTreeFixture.h"

#include "support/ScriptedMessageBoxes.h"

#include "foundation/UAppFrame.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

using namespace vcl;

namespace {

class ShellTreeViewWatchTest : public ShellTreeFixture {
protected:
    void SetUp() override
    {
        ShellTreeFixture::SetUp();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Loaded();
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
    }
    void TearDown() override
    {
        Frame.reset();
        ShellTreeFixture::TearDown();
    }
    // Drags Paths over Node and drops them there with Modifiers held; whether the tree took them.
    bool DropOn(const TTreeNode* node, const QStringList& paths, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF p = OnText(node);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(p.toPoint(), actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Tree.get(), &enter);
        QDragMoveEvent move(p.toPoint(), actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Tree.get(), &move);
        if (!move.isAccepted())
            return false;
        QDropEvent drop(p, actions, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(Tree.get(), &drop);
        return drop.isAccepted();
    }

    std::unique_ptr<TAppFrame> Frame;
    QStringList Messages;
    TMessageScript Answers;
};

TEST_F(ShellTreeViewWatchTest, AFolderMadeOnDiskAppearsUnderItsExpandedParent)
{
    Namespace.MakeFolder(QStringLiteral("home/new"));
    EXPECT_TRUE(EventsUntil([this] { return Child(Home(), "new") != nullptr; }));
    ASSERT_TRUE(QDir(Namespace.Path("home/c")).removeRecursively());
    EXPECT_TRUE(EventsUntil([this] { return Child(Home(), "c") == nullptr; }));
}

TEST_F(ShellTreeViewWatchTest, TheWatcherWatchesTheFoldersOfTheNodesShown)
{
    const QString a = Namespace.Path("home/a") + "/";
    const QString b = Namespace.Path("home/a/b") + "/";
    EXPECT_TRUE(Tree->WatchedFolders().contains(a));
    EXPECT_FALSE(Tree->WatchedFolders().contains(b));
    Child(Home(), "a")->SetExpanded(true);
    EXPECT_TRUE(Tree->WatchedFolders().contains(b));
    Child(Home(), "a")->SetExpanded(false);
    EXPECT_FALSE(Tree->WatchedFolders().contains(b));
    Home()->SetExpanded(false);
    EXPECT_FALSE(Tree->WatchedFolders().contains(a));
}

TEST_F(ShellTreeViewWatchTest, AFirstSubfolderMadeOnDiskGivesItsCollapsedFolderTheChildrenMark)
{
    TTreeNode* c = Child(Home(), "c");
    ASSERT_FALSE(c->HasChildren());
    Namespace.MakeFolder(QStringLiteral("home/c/new"));
    EXPECT_TRUE(EventsUntil([this] { return Child(Home(), "c")->HasChildren(); }));
}

TEST_F(ShellTreeViewWatchTest, VolumesThatComeAndGoAreShownAndAGoneOneGivesUpTheSelection)
{
    TTreeNode* computer = Child(Root(), QStringLiteral("コンピュータ"));
    computer->SetExpanded(true);
    ASSERT_EQ(computer->Count(), 2);
    const QString vol3 = Namespace.MakeFolder(QStringLiteral("vol3"));
    Namespace.MakeFolder(QStringLiteral("vol3/inside"));
    Namespace.Roots().Volumes << vol3;
    Namespace.Apply();
    TShellCtrlList::Instance().MountsChanged();
    EXPECT_TRUE(EventsUntil([computer] { return computer->Count() == 3; }));
    Tree->SetSelectedPath(vol3 + "/inside");
    ASSERT_EQ(Tree->GetSelectedPath(), vol3 + "/inside");
    Namespace.Roots().Volumes.removeLast();
    Namespace.Apply();
    TShellCtrlList::Instance().MountsChanged();
    EXPECT_TRUE(EventsUntil([computer] { return computer->Count() == 2; }));
    EXPECT_EQ(Tree->Selected(), computer);
}

TEST_F(ShellTreeViewWatchTest, DropsCopyWithCtrlAndMoveWithinOneFileSystemAndCanCloseWaits)
{
    const QString file = Namespace.MakeFile(QStringLiteral("home/Documents/one.txt"), "1");
    ASSERT_TRUE(DropOn(Child(Home(), "c"), {file}, Qt::ControlModifier));
    EXPECT_FALSE(Tree->CanClose()) << "the copy runs";
    EXPECT_TRUE(EventsUntil([this] { return Tree->CanClose(); }));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/c/one.txt")));
    EXPECT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(DropOn(Child(Home(), "a"), {file}));
    EXPECT_TRUE(EventsUntil([this] { return Tree->CanClose(); }));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/a/one.txt")));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ShellTreeViewWatchTest, ADropOntoATakenNameSkipsItAndSaysSo)
{
    const QString file = Namespace.MakeFile(QStringLiteral("home/Documents/one.txt"), "new");
    Namespace.MakeFile(QStringLiteral("home/c/one.txt"), "old");
    Answers.push_back({QStringLiteral("同じ名前のものがあるため、次のファイルは処理しませんでした。\none.txt"), mrOk});
    ASSERT_TRUE(DropOn(Child(Home(), "c"), {file}, Qt::ControlModifier));
    EXPECT_TRUE(EventsUntil([this] { return Tree->CanClose(); }));
    EXPECT_EQ(Messages.size(), 1);
    QFile kept(Namespace.Path("home/c/one.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
}

TEST_F(ShellTreeViewWatchTest, DataWithoutFilesIsRefusedAndTheHandlersMayRefuseADrop)
{
    QMimeData text;
    text.setText(QStringLiteral("x"));
    QDragEnterEvent enter(OnText(Home()), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    const QString file = Namespace.MakeFile(QStringLiteral("home/Documents/one.txt"), "1");
    Tree->OnShDragDrop = [](TObject*, TShellDragObject*, TTreeNode*, TShiftState, int, int, bool& defaultAction) { defaultAction = false; };
    EXPECT_FALSE(DropOn(Child(Home(), "c"), {file}, Qt::ControlModifier));
    EXPECT_TRUE(Tree->CanClose());
    Tree->OnShDragEnter = [](TObject*, TShellDragObject*, TShiftState, QPoint, bool& accept) { accept = false; };
    EXPECT_FALSE(DropOn(Child(Home(), "c"), {file}, Qt::ControlModifier));
    EXPECT_FALSE(QFileInfo::exists(Namespace.Path("home/c/one.txt")));
}

} // namespace

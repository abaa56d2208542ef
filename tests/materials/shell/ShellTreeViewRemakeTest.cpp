#include "ShellTreeFixture.h"

#include "support/TestIconThemes.h"

#include "platform/ui/SystemImageList.h"

using namespace vcl;

namespace {

class ShellTreeViewRemakeTest : public ShellTreeFixture {
protected:
    void Click(const TTreeNode* pressed, const TTreeNode* released) const
    {
        SendMouseAt(QEvent::MouseButtonPress, OnText(pressed), Qt::LeftButton, Qt::LeftButton);
        SendMouseAt(QEvent::MouseButtonRelease, OnText(released), Qt::LeftButton, Qt::NoButton);
    }
    QImage Shown() const { return Tree->grab().toImage(); }
};

TEST_F(ShellTreeViewRemakeTest, WithAutoExpandTheReleaseOverThePressedNodeExpandsItEvenWhenSelectedAlready)
{
    for (const bool autoExpand : {false, true}) {
        Tree = std::make_unique<TShellTreeView>(nullptr);
        Tree->resize(300, 500);
        Tree->show();
        Tree->SetAutoExpand(autoExpand);
        TTreeNode* a = Child(Home(), "a");
        TTreeNode* c = Child(Home(), "c");
        Click(a, c);
        EXPECT_EQ(Tree->Selected(), Root()) << autoExpand;
        EXPECT_FALSE(a->Expanded()) << "released elsewhere " << autoExpand;
        Click(a, a);
        EXPECT_EQ(Tree->Selected(), a) << autoExpand;
        EXPECT_EQ(a->Expanded(), autoExpand);
        a->SetExpanded(false);
        Click(a, a);
        EXPECT_EQ(a->Expanded(), autoExpand) << "a click on the selected node";
        Click(c, c);
        EXPECT_EQ(Tree->Selected(), c);
        EXPECT_FALSE(a->Expanded() && autoExpand) << "the node left collapses";
        EXPECT_TRUE(Home()->Expanded()) << autoExpand;
    }
}

TEST_F(ShellTreeViewRemakeTest, TurningTheCheckBoxesOffBuildsTheNodesAnewAndSelectsTheFolderAgain)
{
    Tree->SetCheckboxes(true);
    Tree->SetSelectedPath(Namespace.Path("home/a/b"));
    Child(Home(), "c")->SetChecked(true);
    Namespace.MakeFolder(QStringLiteral("home/d"));
    Tree->SetCheckboxes(true);
    EXPECT_EQ(Child(Home(), "d"), nullptr) << "no new nodes while the boxes stay";

    Tree->SetCheckboxes(false);
    EXPECT_FALSE(Tree->Checkboxes());
    EXPECT_NE(Child(Home(), "d"), nullptr) << "the nodes were read anew";
    EXPECT_FALSE(Child(Home(), "c")->Checked());
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/a/b"));
    EXPECT_EQ(Tree->BackList(), std::vector<TTreeNode*>({Root()}));
    EXPECT_TRUE(Tree->WatchedFolders().contains(Namespace.Path("home/a") + "/")) << Tree->WatchedFolders().join(", ").toStdString();
}

TEST_F(ShellTreeViewRemakeTest, AThemeChangeHasTheTreeDrawTheNewThemesFolderIcons)
{
    TTestIconThemes themes;
    TTestIconThemes::Use(QStringLiteral("GreenIcons"));
    ReloadSystemImages();
    EXPECT_GT(TTestIconThemes::CountPixels(Shown(), TTestIconThemes::Green), 16 * 16);

    TTestIconThemes::Use(QStringLiteral("MagentaIcons"));
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(Tree.get(), &change);
    EXPECT_EQ(TTestIconThemes::CountPixels(Shown(), TTestIconThemes::Magenta), 0) << "the icons are read once the change is told";
    QCoreApplication::processEvents();
    const QImage shown = Shown();
    EXPECT_EQ(TTestIconThemes::CountPixels(shown, TTestIconThemes::Green), 0);
    EXPECT_GT(TTestIconThemes::CountPixels(shown, TTestIconThemes::Magenta), 16 * 16);
}

} // namespace

#include "ShellTreeFixture.h"

#include "materials/shell/PopupMenuChoice.h"

#include "materials/shell/ShellComboBox.h"
#include "materials/shell/ShellListView.h"
#include "materials/shell/ShellPopupMenu.h"

#include "platform/ui/SentInput.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QTreeView>

#include <memory>

using namespace vcl;

namespace {

// A tree over the fixture's namespace with a combo box and a list view (in details) linked.
class ShellTreeLinksTest : public ShellTreeFixture {
protected:
    void SetUp() override
    {
        ShellTreeFixture::SetUp();
        MakeLinkedControls();
    }
    // A new combo box and list view, linked to the tree.
    void MakeLinkedControls()
    {
        Combo = std::make_unique<TShellComboBox>(nullptr);
        Combo->resize(300, 24);
        List = std::make_unique<TShellListView>(nullptr);
        List->resize(500, 300);
        List->SetViewStyle(TViewStyle::vsReport);
        List->show();
        Tree->SetShellComboBox(Combo.get());
        Tree->SetShellListView(List.get());
    }
    void TearDown() override
    {
        Tree.reset();
        List.reset();
        Combo.reset();
        ShellTreeFixture::TearDown();
    }
    TItemIDList ListOf(const QString& relative) const { return GetIDListFromPath(Namespace.Path(relative)); }
    int Row(const QString& caption) const
    {
        for (int row = 0; row < List->Items()->Count(); ++row)
            if (List->Items()->Item(row)->Caption() == caption)
                return row;
        return -1;
    }
    QTreeView* Report() const { return List->findChild<QTreeView*>(); }
    QPoint RowCenter(int row) const { return Report()->visualRect(Report()->model()->index(row, 0)).center(); }
    // As the user does: opens the list's row of Caption by a double click.
    void OpenRow(const QString& caption) const
    {
        const int row = Row(caption);
        ASSERT_GE(row, 0) << caption.toStdString();
        QWidget* viewport = Report()->viewport();
        const QPoint p = RowCenter(row);
        SendClick(viewport, p);
        SendMouse(viewport, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // As the user does: chooses the combo box's entry named Name.
    void ChooseEntry(TShellComboBox& combo, const QString& name) const
    {
        for (int i = 0; i < combo.EntryCount(); ++i)
            if (combo.Entry(i)->GetDisplayName() == name) {
                QComboBox* box = combo.findChild<QComboBox*>();
                box->setCurrentIndex(i);
                emit box->activated(i);
                return;
            }
        ADD_FAILURE() << "no entry " << name.toStdString();
    }

    std::unique_ptr<TShellComboBox> Combo;
    std::unique_ptr<TShellListView> List;
};

TEST_F(ShellTreeLinksTest, LinkedControlsTakeTheTreesSettingsAndFollowItsSelection)
{
    EXPECT_EQ(List->GetFolderIDList(), TItemIDList::Desktop());
    EXPECT_EQ(Combo->GetSelectedIDList(), TItemIDList::Desktop());

    Tree->SetSelectedPath(Namespace.Path("home/a/b"));
    EXPECT_EQ(List->GetFolderPath(), Namespace.Path("home/a/b"));
    EXPECT_EQ(Combo->GetSelectedIDList(), ListOf("home/a/b"));

    Tree->SetSelectedPath(Namespace.Path("home"));
    EXPECT_GE(Row(".hidden"), 0);
    Tree->SetIncludeHidden(false);
    EXPECT_FALSE(List->IncludeHidden());
    EXPECT_FALSE(Combo->IncludeHidden());
    EXPECT_EQ(Row(".hidden"), -1);
    Tree->SetShVirtuaItems({itNetWork});
    EXPECT_EQ(List->ShVirtuaItems(), TShVirtuaItems{itNetWork});
    EXPECT_EQ(Combo->ShVirtuaItems(), TShVirtuaItems{itNetWork});

    // A control linked later starts with the tree's settings and selection.
    TShellComboBox late(nullptr);
    Tree->SetShellComboBox(&late);
    EXPECT_FALSE(late.IncludeHidden());
    EXPECT_EQ(late.GetSelectedIDList(), ListOf("home"));
    Tree->SetShellComboBox(nullptr);
}

TEST_F(ShellTreeLinksTest, AFolderOpenedInTheListSelectsItsNodeAndMovesTheComboBox)
{
    Tree->SetSelectedPath(Namespace.Path("home"));
    OpenRow("a");
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/a"));
    EXPECT_EQ(Combo->GetSelectedIDList(), ListOf("home/a"));
    OpenRow("b");
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/a/b"));
    EXPECT_EQ(List->GetFolderPath(), Namespace.Path("home/a/b"));
}

TEST_F(ShellTreeLinksTest, AnEntryChosenInTheComboBoxSelectsItsNodeAndMovesTheList)
{
    Tree->SetSelectedPath(Namespace.Path("home/a/b"));
    ChooseEntry(*Combo, "a");
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/a"));
    EXPECT_EQ(List->GetFolderPath(), Namespace.Path("home/a"));
    ChooseEntry(*Combo, "ホーム");
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home"));
    EXPECT_EQ(List->GetFolderPath(), Namespace.Path("home"));
}

TEST_F(ShellTreeLinksTest, AFolderDeletedFromTheListLeavesTheTree)
{
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Namespace.MakeFolder("data").toLocal8Bit());
    Tree->SetSelectedPath(Namespace.Path("home"));
    ASSERT_NE(Child(Home(), "c"), nullptr);
    TShellPopupMenu menu(nullptr);
    menu.SetReadOnly(false);
    List->SetShellPopupMenu(&menu);
    const int row = Row("c");
    ASSERT_GE(row, 0);
    List->Items()->Item(row)->SetSelected(true);
    QWidget* viewport = Report()->viewport();
    SendClick(viewport, RowCenter(row), Qt::RightButton);
    ChooseWhenShown("削除");
    QContextMenuEvent event(QContextMenuEvent::Mouse, RowCenter(row), viewport->mapToGlobal(RowCenter(row)));
    QApplication::sendEvent(viewport, &event);
    EXPECT_EQ(Row("c"), -1);
    EXPECT_EQ(Child(Home(), "c"), nullptr);
    qputenv("XDG_DATA_HOME", oldDataHome);
}

TEST_F(ShellTreeLinksTest, UnlinkingOrFreeingEitherSideLeavesNoLinkBehind)
{
    // Unlinked, the list no longer moves the tree, nor the tree the list.
    Tree->SetSelectedPath(Namespace.Path("home"));
    Tree->SetShellListView(nullptr);
    OpenRow("a");
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home"));
    Tree->SetSelectedPath(Namespace.Path("home/c"));
    EXPECT_EQ(List->GetFolderPath(), Namespace.Path("home/a"));

    // A freed control is forgotten by the tree, which goes on selecting.
    Tree->SetShellListView(List.get());
    Combo.reset();
    List.reset();
    EXPECT_EQ(Tree->ShellComboBox(), nullptr);
    EXPECT_EQ(Tree->ShellListView(), nullptr);
    Tree->SetSelectedPath(Namespace.Path("home/a"));
    EXPECT_EQ(Tree->GetSelectedPath(), Namespace.Path("home/a"));

    // A freed tree is forgotten by the controls, which go on choosing and opening.
    MakeLinkedControls();
    Tree.reset();
    ChooseEntry(*Combo, "ホーム");
    EXPECT_EQ(Combo->GetSelectedIDList(), ListOf("home"));
    List->SetFolderIDList(ListOf("home"));
    OpenRow("c");
    EXPECT_EQ(List->GetFolderPath(), Namespace.Path("home/c"));
}

} // namespace

#include "support/ApplicationFixture.h"

#include "materials/shell/ShellNamespaceFixture.h"
#include "platform/ui/SentInput.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellFileItem.h"
#include "materials/shell/ShellListView.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTreeView>

#include <memory>

namespace {

// A tree as the list sees it: it records what it is asked to select.
class TRecordingTree : public TShellTreeLink {
public:
    void SelectIDList(const TItemIDList& list) override { Selected = list; }
    TItemIDList GetSelectedIDList() const override { return Selected; }
    void RefreshTree() override {}
    TItemIDList Selected;
};

// A list view on the home folder of a temporary namespace holding the folder "dir" and
// three files of different sizes.
class ShellListViewTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        FOldCurrent = QDir::currentPath();
        Namespace.MakeFolder("home/dir");
        Namespace.MakeFile("home/b.txt", QByteArray(300, 'b'));
        Namespace.MakeFile("home/a.txt", QByteArray(2000, 'a'));
        Namespace.MakeFile("home/c.txt", QByteArray(10, 'c'));
        View = std::make_unique<TShellListView>(nullptr);
        View->resize(500, 300);
        View->SetViewStyle(vcl::TViewStyle::vsReport);
    }
    void TearDown() override
    {
        View.reset();
        QDir::setCurrent(FOldCurrent);
        ApplicationFixture::TearDown();
    }
    void ShowHome() { View->SetFolderIDList(GetIDListFromPath(Namespace.Path("home"))); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = 0; row < View->Items()->Count(); ++row)
            rows << View->Items()->Item(row)->Caption();
        return rows;
    }
    QStringList SelectedRows() const
    {
        QStringList rows;
        for (const int row : View->SelectedIndexes())
            rows << View->Items()->Item(row)->Caption();
        return rows;
    }
    void Select(const QStringList& names)
    {
        for (int row = 0; row < View->Items()->Count(); ++row)
            if (names.contains(View->Items()->Item(row)->Caption()))
                View->Items()->Item(row)->SetSelected(true);
    }
    QTreeView* Report() const { return View->findChild<QTreeView*>(); }
    void ClickHeader(int column)
    {
        QHeaderView* header = Report()->header();
        SendClick(header->viewport(), QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    }

    void DoubleClickRow(int row)
    {
        QWidget* viewport = Report()->viewport();
        const QPoint p = Report()->visualRect(Report()->model()->index(row, 0)).center();
        SendClick(viewport, p);
        SendMouse(viewport, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(viewport, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }

    TShellNamespaceFixture Namespace;
    std::unique_ptr<TShellListView> View;

private:
    QString FOldCurrent;
};

TEST_F(ShellListViewTest, AHeaderClickSortsByItsColumnDescendingThenAscending)
{
    ShowHome();
    View->show();
    EXPECT_EQ(Rows(), QStringList({"Desktop", "dir", "Documents", "a.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(QDir::currentPath(), Namespace.Path("home"));
    ClickHeader(1);
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.txt", "c.txt", "Documents", "dir", "Desktop"}));
    ClickHeader(1);
    EXPECT_EQ(Rows(), QStringList({"Desktop", "dir", "Documents", "c.txt", "b.txt", "a.txt"}));
    // The detail texts of a row.
    vcl::TListItem* a = View->Items()->Item(5);
    EXPECT_EQ(a->SubItems()->Strings(0), QStringLiteral("2KB"));
    EXPECT_FALSE(a->SubItems()->Strings(1).isEmpty());
    EXPECT_EQ(a->SubItems()->Strings(2), QFileInfo(Namespace.Path("home/a.txt")).lastModified().toString("yyyy/MM/dd H:mm"));
    EXPECT_EQ(View->Items()->Item(0)->SubItems()->Strings(0), QString());
}

TEST_F(ShellListViewTest, AReSortKeepsTheSelectedObjectsAndTheFocusedOneAndReportsNothing)
{
    ShowHome();
    View->show();
    Select({"dir", "a.txt", "c.txt"});
    View->SetItemFocused(View->Items()->Item(5));
    int reports = 0;
    View->OnShSelChange = [&](vcl::TObject*, qint64) { ++reports; };
    ClickHeader(1);
    EXPECT_EQ(Rows(), QStringList({"a.txt", "b.txt", "c.txt", "Documents", "dir", "Desktop"}));
    EXPECT_EQ(SelectedRows(), QStringList({"a.txt", "c.txt", "dir"}));
    EXPECT_EQ(View->ItemFocused()->Caption(), QStringLiteral("c.txt"));
    EXPECT_EQ(View->SelSize(), 2010);
    EXPECT_EQ(reports, 0);
}

TEST_F(ShellListViewTest, TheComputerShowsTheNameAloneAndAFolderBringsBackTheColumnsWithTheirWidths)
{
    ShowHome();
    View->show();
    Report()->header()->resizeSection(2, 123);
    View->SetFolderIDList(GetSpecialFolderIDList(sfMyComputer));
    ASSERT_EQ(View->ColumnCount(), 1);
    EXPECT_EQ(View->Columns(0)->Caption(), QStringLiteral("名前"));
    EXPECT_EQ(View->Columns(0)->Width(), View->Width() / 2);
    EXPECT_EQ(View->Items()->Count(), 2);
    EXPECT_TRUE(View->GetFolderPath().isEmpty());

    ShowHome();
    ASSERT_EQ(View->ColumnCount(), ShellColumnCount);
    for (int column = 0; column < ShellColumnCount; ++column)
        EXPECT_EQ(View->Columns(column)->Caption(), ShellColumnTitle(column));
    EXPECT_EQ(View->Columns(2)->Width(), 123);
    EXPECT_EQ(View->Columns(1)->Alignment(), vcl::TAlignment::taRightJustify);
    EXPECT_EQ(View->Columns(4)->Alignment(), vcl::TAlignment::taRightJustify);
}

TEST_F(ShellListViewTest, TypingSelectsTheFirstRowWhoseNameStartsWithTheText)
{
    Namespace.MakeFile("home/banana.txt");
    Namespace.MakeFile("home/berry.txt");
    ShowHome();
    View->show();
    SendKey(Report(), Qt::Key_B, Qt::NoModifier, "b");
    SendKey(Report(), Qt::Key_E, Qt::NoModifier, "e");
    EXPECT_EQ(SelectedRows(), QStringList{"berry.txt"});
}

TEST_F(ShellListViewTest, TheSelectionSizeCountsFilesBeyondFourGigabytes)
{
    const qint64 big = qint64(5) << 30;
    QFile sparse(Namespace.Path("home/big.bin"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(big));
    sparse.close();
    ShowHome();
    qint64 reported = -1;
    View->OnShSelChange = [&](vcl::TObject*, qint64 size) { reported = size; };
    Select({"big.bin", "a.txt"});
    EXPECT_EQ(reported, big + 2000);
    const int row = static_cast<int>(Rows().indexOf("big.bin"));
    EXPECT_EQ(View->Items()->Item(row)->SubItems()->Strings(0), QStringLiteral("5,242,880KB"));
    View->Items()->Item(row)->SetSelected(false);
    EXPECT_EQ(reported, 2000);
}

TEST_F(ShellListViewTest, OpeningAFolderListsItAndMovesTheTreeAndAFileAsksOnShExecute)
{
    Namespace.MakeFile("home/dir/inner.txt");
    ShowHome();
    View->show();
    TRecordingTree tree;
    View->SetShellTreeLink(&tree);
    QString executed;
    View->OnShExecute = [&](vcl::TObject*, TShellFileItem* item, bool& defaultAction) {
        executed = item->GetDisplayName();
        defaultAction = false;
    };
    DoubleClickRow(1);
    EXPECT_EQ(View->GetFolderPath(), Namespace.Path("home/dir"));
    EXPECT_EQ(tree.Selected, GetIDListFromPath(Namespace.Path("home/dir")));
    EXPECT_EQ(Rows(), QStringList{"inner.txt"});
    DoubleClickRow(0);
    EXPECT_EQ(executed, QStringLiteral("inner.txt"));
    EXPECT_EQ(View->GetFolderPath(), Namespace.Path("home/dir"));
}

TEST_F(ShellListViewTest, TheDesktopShowsTheVirtualItemsOfTheSet)
{
    struct Case {
        TShVirtuaItems Items;
        bool Trash;
        bool Network;
    };
    for (const Case& c : {Case{DefaultShVirtuaItems(), true, true}, Case{TShVirtuaItems{itNetWork}, false, true},
                          Case{TShVirtuaItems{}, false, false}}) {
        View->SetShVirtuaItems(c.Items);
        View->SetFolderIDList(TItemIDList::Desktop());
        EXPECT_EQ(Rows().contains("ごみ箱"), c.Trash);
        EXPECT_EQ(Rows().contains("ネットワーク"), c.Network);
        EXPECT_TRUE(Rows().contains("コンピュータ"));
    }
}

} // namespace

#include "support/ApplicationFixture.h"

#include "materials/shell/PopupMenuChoice.h"
#include "materials/shell/RecordingTreeLink.h"
#include "materials/shell/ShellListFixture.h"
#include "materials/shell/ShellNamespaceFixture.h"
#include "materials/shell/ShellWorkWaits.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellFileItem.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellListView.h"
#include "materials/shell/ShellPopupMenu.h"

#include "platform/ui/SystemImageList.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include <memory>

namespace {

class ShellListViewTest : public ShellListFixture {};

TEST_F(ShellListViewTest, AHeaderClickSortsByItsColumnDescendingThenAscending)
{
    ShowHome();
    View->show();
    EXPECT_EQ(Rows(), QStringList({"Desktop", "dir", "Documents", "a.txt", "b.txt", "c.txt"}));
    // The process's current folder stays: a folder held as such reports no deletion.
    EXPECT_EQ(QDir::currentPath(), FOldCurrent);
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

TEST_F(ShellListViewTest, TheComputerShowsTheNameAloneAndAFolderBringsBackTheColumnsWithTheirWidthsAndOrder)
{
    ShowHome();
    View->show();
    Report()->header()->resizeSection(2, 123);
    // The user drags the date column to the front.
    Report()->header()->moveSection(3, 0);
    const std::vector<int> order{3, 0, 1, 2, 4};
    ASSERT_EQ(View->ColumnOrder(), order);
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
    EXPECT_EQ(View->ColumnOrder(), order);
    EXPECT_EQ(Report()->header()->logicalIndex(0), 3);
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

TEST_F(ShellListViewTest, ALinkRowShowsTheLinkMarkOverItsIcon)
{
    ASSERT_TRUE(QFile::link(Namespace.Path("home/a.txt"), Namespace.Path("home/link.txt")));
    ShowHome();
    const QStringList rows = Rows();
    const auto decoration = [this, &rows](const QString& name) {
        const QModelIndex index = Report()->model()->index(static_cast<int>(rows.indexOf(name)), 0);
        return qvariant_cast<QPixmap>(index.data(Qt::DecorationRole)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    ASSERT_TRUE(rows.contains("link.txt"));
    EXPECT_EQ(View->Items()->Item(static_cast<int>(rows.indexOf("link.txt")))->OverlayIndex(), vcl::SystemLinkOverlay);
    EXPECT_EQ(View->Items()->Item(static_cast<int>(rows.indexOf("a.txt")))->OverlayIndex(), -1);
    // The same type's icon, with the mark drawn over it on the link's row only.
    const QImage plain = decoration("a.txt");
    const QImage linked = decoration("link.txt");
    ASSERT_FALSE(plain.isNull());
    ASSERT_EQ(plain.size(), linked.size());
    EXPECT_NE(plain, linked);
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

// A double click opens the folder, Enter the file.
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
    View->SetItemFocused(View->Items()->Item(0));
    SendKey(Report(), Qt::Key_Return);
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

TEST_F(ShellListViewTest, DroppedFilesGoIntoTheFolderRowOrTheListedFolderNeverOverAnExistingName)
{
    const QString outside = Namespace.MakeFile("outside.txt", "new");
    Namespace.MakeFile("home/dir/outside.txt", "old");
    ShowHome();
    View->show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(outside)});
    const auto dropAt = [&](const QPoint& p) {
        QWidget* viewport = Report()->viewport();
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(viewport, &drop);
    };
    // Onto the row of "dir", where the name is taken: nothing is replaced, one message says so.
    dropAt(Report()->visualRect(Report()->model()->index(static_cast<int>(Rows().indexOf("dir")), 0)).center());
    EXPECT_TRUE(AwaitMessage().contains("outside.txt"));
    QFile kept(Namespace.Path("home/dir/outside.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // Below the rows: into the listed folder, which shows the new row.
    dropAt(QPoint(5, Report()->viewport()->height() - 5));
    EXPECT_TRUE(WaitFor([&] { return Rows().contains("outside.txt"); }));
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(ShellListViewTest, TheWatchersListANewFileAndShowANewSize)
{
    View = std::make_unique<TShellListView>(nullptr, std::chrono::milliseconds(100));
    View->SetViewStyle(vcl::TViewStyle::vsReport);
    ShowHome();
    View->show();
    Namespace.MakeFile("home/new.txt", QByteArray(10, 'n'));
    EXPECT_TRUE(WaitFor([&] { return Rows().contains("new.txt"); }));
    const auto sizeOfNew = [&] {
        return View->Items()->Item(static_cast<int>(Rows().indexOf("new.txt")))->SubItems()->Strings(0);
    };
    EXPECT_EQ(sizeOfNew(), QStringLiteral("1KB"));
    Namespace.MakeFile("home/new.txt", QByteArray(5000, 'n'));
    EXPECT_TRUE(WaitFor([&] { return sizeOfNew() == QStringLiteral("5KB"); }));
    // The folder goes: the rows go, and the tree's folder is listed.
    TRecordingTree tree;
    tree.Selected = GetSpecialFolderIDList(sfMyComputer);
    View->SetShellTreeLink(&tree);
    View->SetFolderIDList(GetIDListFromPath(Namespace.Path("home/dir")));
    QDir(Namespace.Path("home/dir")).removeRecursively();
    EXPECT_TRUE(WaitFor([&] { return View->GetFolderIDList() == tree.Selected; }));
    EXPECT_EQ(View->Items()->Count(), 2);
}

TEST_F(ShellListViewTest, PullingSelectedRowsAsksOnShBeginDragWithThem)
{
    ShowHome();
    View->show();
    Select({"a.txt", "b.txt"});
    QStringList dragged;
    View->OnShBeginDrag = [&](vcl::TObject* sender, TShellIDList* list, bool& canDrag) {
        EXPECT_EQ(sender, View.get());
        dragged = list->GetPaths();
        canDrag = false;
    };
    QWidget* viewport = Report()->viewport();
    const QPoint p = Report()->visualRect(Report()->model()->index(static_cast<int>(Rows().indexOf("b.txt")), 0)).center();
    SendMouse(viewport, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseMove, p + QPoint(0, 20), Qt::NoButton, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, p + QPoint(0, 20), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(dragged, QStringList({Namespace.Path("home/a.txt"), Namespace.Path("home/b.txt")}));
}

TEST_F(ShellListViewTest, AClipboardChangeSaysWhetherItHoldsShellObjects)
{
    std::vector<bool> reports;
    View->OnShClipboard = [&](vcl::TObject*, bool contented) { reports.push_back(contented); };
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(Namespace.Path("home/a.txt"))});
    QGuiApplication::clipboard()->setMimeData(files);
    QGuiApplication::clipboard()->setText("text");
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST_F(ShellListViewTest, TheContextMenuDeletesTheSelectedObjectsAndRenamesInPlace)
{
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Namespace.MakeFolder("data").toLocal8Bit());
    ShowHome();
    View->show();
    TShellPopupMenu menu(nullptr);
    menu.SetReadOnly(false);
    View->SetShellPopupMenu(&menu);
    Select({"b.txt"});
    ChooseWhenShown("削除");
    RightClickRow("b.txt");
    EXPECT_FALSE(Rows().contains("b.txt"));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("data/Trash/files/b.txt")));
    EXPECT_EQ(View->SelSize(), 0);

    ChooseWhenShown("名前の変更");
    RightClickRow("c.txt");
    auto* editor = Report()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("d.txt");
    SendKey(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/d.txt")));
    EXPECT_FALSE(QFileInfo::exists(Namespace.Path("home/c.txt")));
    EXPECT_TRUE(Rows().contains("d.txt"));
    qputenv("XDG_DATA_HOME", oldDataHome);
}

} // namespace

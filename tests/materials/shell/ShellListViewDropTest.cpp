// Drags over the shell list view and drops onto it.
#include "materials/shell/ShellListFixture.h"
#include "materials/shell/ShellWorkWaits.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellDragObject.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QListView>
#include <QMimeData>
#include <QUrl>

namespace {

// A file outside the listed home folder is dragged about the list with Ctrl held (a copy);
// the events are noted with the caption of their row ("-" for none).
class ShellListDropTest : public ShellListFixture {
protected:
    void SetUp() override
    {
        ShellListFixture::SetUp();
        Source = Namespace.MakeFile("outside.txt", "x");
        Data.setUrls({QUrl::fromLocalFile(Source)});
        ShowHome();
        View->show();
        View->OnShDragEnter = [this](vcl::TObject*, TShellDragObject* drag, vcl::TShiftState, QPoint, bool&) {
            EXPECT_EQ(drag->FileNames(), QStringList{Source});
            Events << "enter";
        };
        View->OnShDragOver = [this](vcl::TObject*, TShellDragObject*, vcl::TListItem* item, vcl::TShiftState, int, int) {
            Events << "over " + Caption(item);
        };
        View->OnShDragDrop = [this](vcl::TObject*, TShellDragObject*, vcl::TListItem* item, vcl::TShiftState, int, int,
                                    bool& defaultAction) {
            Events << "drop " + Caption(item);
            defaultAction = !CancelDrop;
        };
        View->OnShDragLeave = [this](vcl::TObject*) { Events << "leave"; };
    }
    static QString Caption(const vcl::TListItem* item) { return item ? item->Caption() : QStringLiteral("-"); }
    QAbstractItemView* ShownView() const
    {
        if (View->ViewStyle() == vcl::TViewStyle::vsReport)
            return Report();
        return View->findChild<QListView*>();
    }
    QPoint OnRow(const QString& name) const
    {
        return ShownView()->visualRect(ShownView()->model()->index(static_cast<int>(Rows().indexOf(name)), 0)).center();
    }
    QPoint Background() const { return QPoint(5, ShownView()->viewport()->height() - 5); }
    // Sends a drag event at viewport point P; whether the list took it.
    template <class Event>
    bool Send(QPoint p)
    {
        Event event(p, Qt::CopyAction | Qt::MoveAction, &Data, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(ShownView()->viewport(), &event);
        return event.isAccepted() && event.dropAction() == Qt::CopyAction;
    }
    bool Enter(QPoint p) { return Send<QDragEnterEvent>(p); }
    bool Move(QPoint p) { return Send<QDragMoveEvent>(p); }
    bool Drop(QPoint p) { return Send<QDropEvent>(p); }
    void Leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(ShownView()->viewport(), &event);
    }
    QString DropTarget() const { return Caption(View->DropTarget()); }

    QString Source;
    QMimeData Data;
    QStringList Events;
    bool CancelDrop = false;
};

TEST_F(ShellListDropTest, AFolderRowUnderTheMouseIsTheDropTargetElsewhereTheListedFolderIs)
{
    EXPECT_TRUE(Enter(OnRow("dir")));
    EXPECT_EQ(DropTarget(), "dir");
    EXPECT_TRUE(Move(OnRow("a.txt")));
    EXPECT_EQ(DropTarget(), "-");
    EXPECT_TRUE(Move(Background()));
    EXPECT_EQ(DropTarget(), "-");
    EXPECT_TRUE(Move(OnRow("dir")));
    EXPECT_EQ(DropTarget(), "dir");
    EXPECT_TRUE(Drop(OnRow("dir")));
    EXPECT_EQ(DropTarget(), "-");
    EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(Namespace.Path("home/dir/outside.txt")); }));
    EXPECT_TRUE(QFileInfo::exists(Source));
    EXPECT_FALSE(Rows().contains("outside.txt"));

    EXPECT_TRUE(Enter(Background()));
    EXPECT_TRUE(Move(OnRow("dir")));
    Leave();
    EXPECT_EQ(DropTarget(), "-");
    EXPECT_EQ(Events, QStringList({"enter", "over a.txt", "over -", "over dir", "drop dir", "enter", "over dir", "leave"}));
}

TEST_F(ShellListDropTest, OnShDragDropMayCancelTheDropAndOnShDragEnterRefuseTheDrag)
{
    CancelDrop = true;
    EXPECT_TRUE(Enter(Background()));
    EXPECT_FALSE(Drop(Background()));
    RunEventsFor(100);
    EXPECT_FALSE(QFileInfo::exists(Namespace.Path("home/outside.txt")));
    EXPECT_EQ(Events, QStringList({"enter", "drop -"}));

    Events.clear();
    View->OnShDragEnter = [this](vcl::TObject*, TShellDragObject*, vcl::TShiftState, QPoint, bool& accept) {
        Events << "refused";
        accept = false;
    };
    EXPECT_FALSE(Enter(OnRow("dir")));
    EXPECT_EQ(DropTarget(), "-");
    EXPECT_FALSE(Move(OnRow("dir")));
    EXPECT_FALSE(Drop(OnRow("dir")));
    EXPECT_EQ(Events, QStringList{"refused"});

    // Data without files is no shell drag at all.
    QMimeData text;
    text.setText("x");
    QDragEnterEvent enter(OnRow("dir"), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ShownView()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(Events, QStringList{"refused"});
}

// Over the background the listed folder takes the drop: the desktop's own folder for the
// desktop, none for the computer.
TEST_F(ShellListDropTest, TheBackgroundIsTheListedFoldersOrTheDesktopFolderOrNone)
{
    struct Case {
        TItemIDList Folder;
        QString Target;
    };
    const Case cases[] = {{GetIDListFromPath(Namespace.Path("home")), "home/outside.txt"},
                          {TItemIDList::Desktop(), "home/Desktop/outside.txt"},
                          {GetSpecialFolderIDList(sfMyComputer), ""}};
    for (const Case& c : cases) {
        View->SetFolderIDList(c.Folder);
        const bool taken = Enter(Background()) && Drop(Background());
        EXPECT_EQ(taken, !c.Target.isEmpty()) << c.Target.toStdString();
        if (taken) {
            EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(Namespace.Path(c.Target)); })) << c.Target.toStdString();
        }
    }
    // The listed folder shows what came.
    View->SetFolderIDList(GetIDListFromPath(Namespace.Path("home")));
    EXPECT_TRUE(Rows().contains("outside.txt"));
}

// The icon view's hit test is tried again 2 pixels higher.
TEST_F(ShellListDropTest, InTheIconViewAPointJustBelowAFolderStillCountsAsIt)
{
    View->SetViewStyle(vcl::TViewStyle::vsIcon);
    const QRect dir = ShownView()->visualRect(ShownView()->model()->index(static_cast<int>(Rows().indexOf("dir")), 0));
    const QPoint justBelow(dir.center().x(), dir.bottom() + 2);
    const QPoint further = justBelow + QPoint(0, 1);
    ASSERT_FALSE(ShownView()->indexAt(justBelow).isValid());
    ASSERT_FALSE(ShownView()->indexAt(further).isValid());
    EXPECT_TRUE(Enter(justBelow));
    EXPECT_EQ(DropTarget(), "dir");
    EXPECT_TRUE(Move(further));
    EXPECT_EQ(DropTarget(), "-");
    Leave();
}

} // namespace

// Presses on the shell list view's rows: drags out, the watchers held off, scrolling at the edges.
#include "materials/shell/ShellListFixture.h"
#include "materials/shell/ShellWorkWaits.h"

#include "materials/shell/ShellIDList.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>

namespace {

class ShellListViewMouseTest : public ShellListFixture {
protected:
    QWidget* Viewport() const { return Report()->viewport(); }
    QPoint OnRow(const QString& name) const
    {
        return Report()->visualRect(Report()->model()->index(static_cast<int>(Rows().indexOf(name)), 0)).center();
    }
    // The drag the list began last, until the events are next processed.
    QDrag* StartedDrag() const { return View->findChild<QDrag*>(QString(), Qt::FindDirectChildrenOnly); }
    // Lets the watchers report for a while.
    static void Settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 600)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(ShellListViewMouseTest, PullingARowPastFivePixelsWithItsButtonHeldAsksOnShBeginDrag)
{
    struct Case {
        const char* what;
        QPoint press;
        Qt::MouseButton button;
        Qt::MouseButtons heldWhileMoving;
        int travel;
        bool asked;
    };
    ShowHome();
    View->show();
    const QPoint row = OnRow("b.txt");
    const QPoint background(5, Viewport()->height() - 5);
    const Case cases[] = {
        {"left, 6 pixels", row, Qt::LeftButton, Qt::LeftButton, 6, true},
        {"right, 6 pixels", row, Qt::RightButton, Qt::RightButton, 6, true},
        {"right, 5 pixels each way", row, Qt::RightButton, Qt::RightButton, 5, false},
        {"right pressed, left held", row, Qt::RightButton, Qt::LeftButton, 20, false},
        {"pressed off the rows", background, Qt::RightButton, Qt::RightButton, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View->SetSelected(nullptr);
        Select({"a.txt", "b.txt"});
        int asked = 0;
        View->OnShBeginDrag = [&](vcl::TObject*, TShellIDList* list, bool& canDrag) {
            EXPECT_EQ(list->GetPaths(), QStringList({Namespace.Path("home/a.txt"), Namespace.Path("home/b.txt")}));
            ++asked;
            canDrag = false;
        };
        SendMouse(Viewport(), QEvent::MouseButtonPress, c.press, c.button, c.button);
        SendMouse(Viewport(), QEvent::MouseMove, c.press + QPoint(0, c.travel), Qt::NoButton, c.heldWhileMoving);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        SendMouse(Viewport(), QEvent::MouseMove, c.press - QPoint(0, c.travel), Qt::NoButton, c.heldWhileMoving);
        EXPECT_EQ(asked, c.asked ? 1 : 0) << "asked once for a press";
        EXPECT_EQ(StartedDrag(), nullptr) << "a refused drag does not begin";
        SendMouse(Viewport(), QEvent::MouseButtonRelease, c.press, c.button, Qt::NoButton);
    }
}

TEST_F(ShellListViewMouseTest, ADragAllowedDragsTheSelectedFilesOut)
{
    ShowHome();
    View->show();
    Select({"a.txt", "c.txt"});
    SendMouse(Viewport(), QEvent::MouseButtonPress, OnRow("c.txt"), Qt::RightButton, Qt::RightButton);
    SendMouse(Viewport(), QEvent::MouseMove, OnRow("c.txt") + QPoint(8, 0), Qt::NoButton, Qt::RightButton);
    const QDrag* drag = StartedDrag();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->mimeData()->urls(), QList<QUrl>({QUrl::fromLocalFile(Namespace.Path("home/a.txt")),
                                                     QUrl::fromLocalFile(Namespace.Path("home/c.txt"))}));
    EXPECT_TRUE(drag->supportedActions().testFlag(Qt::MoveAction));
}

TEST_F(ShellListViewMouseTest, ChangesOnDiskWhileAButtonIsHeldOnARowAreDropped)
{
    View = std::make_unique<TShellListView>(nullptr, std::chrono::milliseconds(50));
    View->SetViewStyle(vcl::TViewStyle::vsReport);
    ShowHome();
    View->show();
    const QPoint p = OnRow("a.txt");
    SendMouse(Viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Namespace.MakeFile("home/while.txt", "w");
    Settle();
    EXPECT_FALSE(Rows().contains("while.txt"));
    SendMouse(Viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Settle();
    EXPECT_FALSE(Rows().contains("while.txt")) << "the change came while the button was held";
    Namespace.MakeFile("home/after.txt", "a");
    EXPECT_TRUE(WaitFor([&] { return Rows().contains("after.txt"); }));
    EXPECT_TRUE(Rows().contains("while.txt"));
}

TEST_F(ShellListViewMouseTest, ADragNearAnEdgeOfTheRowsScrollsByOneLine)
{
    for (int file = 0; file < 60; ++file)
        Namespace.MakeFile(QStringLiteral("home/long%1.txt").arg(file, 2, 10, QChar('0')), "l");
    ShowHome();
    View->show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Namespace.MakeFile("outside.txt", "x"))});
    const auto dragAt = [&](QEvent::Type type, QPoint p) {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(Viewport(), &event);
            return;
        }
        QDragMoveEvent event(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier, type);
        QApplication::sendEvent(Viewport(), &event);
    };
    QScrollBar* bar = Report()->verticalScrollBar();
    const int step = bar->singleStep();
    const int middle = Viewport()->height() / 2;
    const int margin = View->fontMetrics().height();
    bar->setValue(5 * step);
    dragAt(QEvent::DragEnter, QPoint(50, middle));
    const struct {
        int y;
        int lines;
    } moves[] = {{middle, 0}, {Viewport()->height() - margin + 1, 1}, {margin - 1, -1}, {margin + 1, 0}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.y);
        const int before = bar->value();
        dragAt(QEvent::DragMove, QPoint(50, move.y));
        EXPECT_EQ(bar->value(), before + move.lines * step);
    }
}

} // namespace

#pragma once
// A shell list view in the details style over a namespace in a temporary folder, and the
// ways a user reaches its rows.

#include "ShellNamespaceFixture.h"

#include "support/ApplicationFixture.h"

#include "materials/shell/ShellIDFunc.h"
#include "materials/shell/ShellListView.h"

#include "platform/ui/SentInput.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QTreeView>

#include <memory>

// A list view on the home folder of a temporary namespace holding the folder "dir" and
// three files of different sizes.
class ShellListFixture : public ApplicationFixture {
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

    void RightClickRow(const QString& name)
    {
        const int row = static_cast<int>(Rows().indexOf(name));
        QWidget* viewport = Report()->viewport();
        const QPoint p = Report()->visualRect(Report()->model()->index(row, 0)).center();
        SendClick(viewport, p, Qt::RightButton);
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, viewport->mapToGlobal(p));
        QApplication::sendEvent(viewport, &event);
    }

    TShellNamespaceFixture Namespace;
    std::unique_ptr<TShellListView> View;
    QString FOldCurrent;
};

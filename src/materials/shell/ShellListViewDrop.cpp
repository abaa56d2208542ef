// TShellListView: drags over the list and drops onto it.
#include "materials/shell/ShellListView.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellDragObject.h"
#include "materials/shell/ShellIDFunc.h"
#include "materials/shell/ShellVerbs.h"

#include <QAbstractItemView>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QPointer>

namespace {

// A point just below an icon view's row (its caption's gap) still counts as the row's.
constexpr int IconHitRetry = 2;

vcl::TShiftState ShiftOf(const QDropEvent* event)
{
    return vcl::ShiftStateOf(event->modifiers(), event->buttons());
}

} // namespace

bool TShellListView::eventFilter(QObject* watched, QEvent* event)
{
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Paint)
        FDrawnRow = -1;
    if (viewport && (MouseEvent(viewport, event) || DragEvent(viewport, event)))
        return true;
    return vcl::TListView::eventFilter(watched, event);
}

bool TShellListView::DragEvent(QWidget* viewport, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragLeave) {
        if (FDragObject)
            DragLeft();
        return true;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drag = static_cast<QDropEvent*>(event);
    const QPoint p = viewport->mapTo(this, drag->position().toPoint());
    if (type == QEvent::DragEnter)
        DragEntered(static_cast<QDragEnterEvent*>(event), p);
    else if (!FDragObject)
        drag->ignore();
    else if (type == QEvent::DragMove) {
        ScrollAtEdges(viewport, drag->position().toPoint());
        DraggedOver(static_cast<QDragMoveEvent*>(event), p);
    }
    else
        Dropped(drag, p);
    return true;
}

int TShellListView::DropRowAt(QPoint p) const
{
    const vcl::TListItem* item = GetItemAt(p.x(), p.y());
    if (!item && ViewStyle() == vcl::TViewStyle::vsIcon)
        item = GetItemAt(p.x(), p.y() - IconHitRetry);
    return item && item->Index() < FFiles.Count() ? item->Index() : -1;
}

bool TShellListView::TakesDrops(int row) const
{
    return row >= 0 && FFiles.Item(row)->HasAttribute(saDropTarget);
}

QString TShellListView::DropFolderOf(int row) const
{
    if (TakesDrops(row))
        return FFiles.Item(row)->GetPath();
    const QString folder = FFiles.FolderIDList() == TItemIDList::Desktop()
                               ? GetPathFromIDList(GetSpecialFolderIDList(sfDesktopDirectory))
                               : FFiles.FolderPath();
    return !folder.isEmpty() && QFileInfo(folder).isWritable() ? folder : QString();
}

void TShellListView::DragEntered(QDragEnterEvent* event, QPoint p)
{
    FDragObject = EnterShellDrag(event, [&](TShellDragObject& drag, bool& accept) {
        if (OnShDragEnter)
            OnShDragEnter(this, &drag, ShiftOf(event), p, accept);
    });
    if (!FDragObject)
        return;
    FMouseState = TMouseState::Dragging;
    const int row = DropRowAt(p);
    SetDropTarget(TakesDrops(row) ? Items()->Item(row) : nullptr);
    AnswerShellDrag(event, *FDragObject, DropFolderOf(row));
}

void TShellListView::DraggedOver(QDragMoveEvent* event, QPoint p)
{
    const int row = DropRowAt(p);
    SetDropTarget(TakesDrops(row) ? Items()->Item(row) : nullptr);
    if (OnShDragOver)
        OnShDragOver(this, FDragObject.get(), row >= 0 ? Items()->Item(row) : nullptr, ShiftOf(event), p.x(), p.y());
    AnswerShellDrag(event, *FDragObject, DropFolderOf(row));
}

void TShellListView::DragLeft()
{
    FDragObject.reset();
    FMouseState = TMouseState::Idle;
    SetDropTarget(nullptr);
    if (OnShDragLeave)
        OnShDragLeave(this);
}

void TShellListView::Dropped(QDropEvent* event, QPoint p)
{
    const int row = DropRowAt(p);
    bool defaultAction = true;
    if (OnShDragDrop)
        OnShDragDrop(this, FDragObject.get(), row >= 0 ? Items()->Item(row) : nullptr, ShiftOf(event), p.x(), p.y(),
                     defaultAction);
    const QString folder = defaultAction ? DropFolderOf(row) : QString();
    const Qt::DropAction action = AnswerShellDrag(event, *FDragObject, folder);
    if (action != Qt::IgnoreAction) {
        QPointer<TShellListView> self(this);
        DropShellFiles(FDragObject->FileNames(), folder, action, [self] {
            if (self)
                self->Refresh();
        });
    }
    FDragObject.reset();
    FMouseState = TMouseState::Idle;
    SetDropTarget(nullptr);
}

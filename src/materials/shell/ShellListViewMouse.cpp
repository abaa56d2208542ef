// TShellListView: presses on rows, drags out of the list and scrolling while a drag is over it.
#include "materials/shell/ShellListView.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellDragObject.h"
#include "materials/shell/ShellIDList.h"

#include "platform/ui/DragDrop.h"

#include <QMouseEvent>

#include <cstdlib>

bool TShellListView::MouseEvent(QWidget* viewport, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    if (type == QEvent::MouseButtonRelease) {
        FMouseState = TMouseState::Idle;
        FPressPoint.reset();
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        const QPoint at = viewport->mapTo(this, p);
        const bool onRow = GetItemAt(at.x(), at.y()) != nullptr;
        if (onRow && (mouse->button() == Qt::LeftButton || mouse->button() == Qt::RightButton)) {
            FMouseState = mouse->button() == Qt::LeftButton ? TMouseState::LeftPressed : TMouseState::RightPressed;
            FPressPoint = p;
        }
        return false;
    }
    if (!FPressPoint)
        return false;
    const Qt::MouseButton held = FMouseState == TMouseState::LeftPressed ? Qt::LeftButton : Qt::RightButton;
    const QPoint travel = p - *FPressPoint;
    if (!(mouse->buttons() & held) || (std::abs(travel.x()) <= vcl::DefaultDragThreshold &&
                                       std::abs(travel.y()) <= vcl::DefaultDragThreshold))
        return false;
    BeginDragOut();
    return true;
}

void TShellListView::BeginDragOut()
{
    // Whether or not a drag follows, the press begins no other.
    FPressPoint.reset();
    TShellIDList list = SelectedIDList();
    const uint32_t effects = list.Count() > 0 ? list.GetAllowedEffects() : 0;
    if (effects == 0)
        return;
    bool canDrag = true;
    if (OnShBeginDrag)
        OnShBeginDrag(this, &list, canDrag);
    if (!canDrag)
        return;
    Qt::DropActions actions;
    if (effects & SFGAO_CANCOPY)
        actions |= Qt::CopyAction;
    if (effects & SFGAO_CANMOVE)
        actions |= Qt::MoveAction;
    if (effects & SFGAO_CANLINK)
        actions |= Qt::LinkAction;
    FMouseState = TMouseState::Dragging;
    DragShellFilesOut(this, list.GetPaths(), actions);
    FMouseState = TMouseState::Idle;
}

void TShellListView::ScrollAtEdges(const QWidget* viewport, QPoint p)
{
    // The viewport's edges: the report's header takes no drags, and the scroll bars lie outside.
    const QPoint lines = DragScrollLines(p, QPoint(viewport->width(), viewport->height()), fontMetrics().height());
    ScrollLines(lines.y(), lines.x());
}

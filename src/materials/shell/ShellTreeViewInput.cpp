// TShellTreeView: the mouse, drags out of the tree, drops onto it and the context menu.
#include "materials/shell/ShellTreeView.h"

#include "materials/shell/ShellDragObject.h"
#include "materials/shell/ShellDropJob.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellPopupMenu.h"
#include "materials/shell/ShellVerbs.h"

#include "foundation/UAppFrame.h"
#include "platform/ui/DragDrop.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>

#include <cstdlib>

using namespace vcl;

namespace {

// Moves over one node after which it expands.
constexpr int HoverExpandMoves = 30;

TShiftState ShiftOf(const QDropEvent* event)
{
    return ShiftStateOf(event->modifiers(), event->buttons());
}

} // namespace

// ---------------------------------------------------------------------------------------
// Mouse

void TShellTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomTreeView::MouseDown(button, shift, x, y);
    TTreeNode* node = GetNodeAt(x, y);
    const THitTests hit = GetHitTestInfoAt(x, y);
    const bool onItem = hit.Contains(THitTest::htOnIcon) || hit.Contains(THitTest::htOnLabel) || hit.Contains(THitTest::htOnStateIcon);
    if (node && button == TMouseButton::mbLeft && onItem) {
        FMouseState = TMouseState::LeftPressed;
    } else if (node && button == TMouseButton::mbRight && ItemOf(node)->GetLevel() > 0) {
        FMouseState = TMouseState::RightPressed;
    } else {
        return;
    }
    FPressedNode = node;
    FPressPoint = QPoint(x, y);
    SetDropTarget(node);
}

void TShellTreeView::MouseMove(TShiftState shift, int x, int y)
{
    TCustomTreeView::MouseMove(shift, x, y);
    if ((FMouseState != TMouseState::LeftPressed && FMouseState != TMouseState::RightPressed) || FPressedNode == nullptr)
        return;
    const bool held = shift.Contains(FMouseState == TMouseState::LeftPressed ? TShiftStateFlag::ssLeft : TShiftStateFlag::ssRight);
    if (!held || (std::abs(x - FPressPoint.x()) <= DefaultDragThreshold && std::abs(y - FPressPoint.y()) <= DefaultDragThreshold))
        return;
    BeginDragOut(FPressedNode, x, y);
}

void TShellTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TTreeNode* pressed = FPressedNode;
    const bool leftClick = FMouseState == TMouseState::LeftPressed && button == TMouseButton::mbLeft;
    ClearMouseState();
    if (leftClick && pressed && GetNodeAt(x, y) == pressed) {
        SetSelected(pressed);
        // A click on the node selected already expands it too.
        if (AutoExpand() && Selected() == pressed)
            Change(pressed);
    }
    TCustomTreeView::MouseUp(button, shift, x, y);
}

void TShellTreeView::ClearMouseState()
{
    FMouseState = TMouseState::Idle;
    FPressedNode = nullptr;
    SetDropTarget(nullptr);
}

void TShellTreeView::BeginDragOut(TTreeNode* node, int x, int y)
{
    TShellFolderItem* item = ItemOf(node);
    Qt::DropActions actions;
    if (item->HasAttribute(saCanCopy))
        actions |= Qt::CopyAction;
    if (item->HasAttribute(saCanMove))
        actions |= Qt::MoveAction;
    if (item->HasAttribute(saCanLink))
        actions |= Qt::LinkAction;
    bool canDrag = actions != Qt::IgnoreAction && !item->GetPath().isEmpty();
    if (canDrag && OnShBeginDrag)
        OnShBeginDrag(this, node, FPressPoint, x, y, canDrag);
    // Without a drag the button stays held on nothing: no drag and no selection follow.
    FPressedNode = nullptr;
    SetDropTarget(nullptr);
    if (!canDrag)
        return;
    FMouseState = TMouseState::Dragging;
    DragShellFilesOut(this, {item->GetPath()}, actions);
    FMouseState = TMouseState::Idle;
}

// ---------------------------------------------------------------------------------------
// Drops

TTreeNode* TShellTreeView::DropNodeAt(QPoint p, bool& accepts) const
{
    TTreeNode* node = GetNodeAt(p.x(), p.y());
    TShellFolderItem* item = ItemOf(node);
    accepts = item && !item->GetPath().isEmpty() && (item->GetLevel() == 0 || item->HasAttribute(saDropTarget));
    return node;
}

void TShellTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (IsControlDrag(event->mimeData())) {
        TCustomTreeView::dragEnterEvent(event);
        return;
    }
    FDragObject = EnterShellDrag(event, [&](TShellDragObject& drag, bool& accept) {
        if (OnShDragEnter)
            OnShDragEnter(this, &drag, ShiftOf(event), event->position().toPoint(), accept);
    });
    if (!FDragObject)
        return;
    FMouseState = TMouseState::Dragging;
    FHoverNode = nullptr;
    FHoverCount = 0;
    event->acceptProposedAction();
}

void TShellTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!FDragObject) {
        TCustomTreeView::dragMoveEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    bool accepts = false;
    TTreeNode* node = DropNodeAt(p, accepts);
    SetDropTarget(node);
    if (node == FHoverNode && node) {
        if (++FHoverCount > HoverExpandMoves && !node->Expanded())
            node->SetExpanded(true);
    } else {
        FHoverNode = node;
        FHoverCount = 0;
    }
    // Near an edge the tree scrolls by one line.
    const QPoint lines = DragScrollLines(p, QPoint(width(), height()), fontMetrics().height());
    ScrollLines(lines.y(), lines.x());
    if (OnShDragOver)
        OnShDragOver(this, FDragObject.get(), node, ShiftOf(event), p.x(), p.y());
    AnswerShellDrag(event, *FDragObject, accepts ? ItemOf(node)->GetPath() : QString());
}

void TShellTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (!FDragObject) {
        TCustomTreeView::dragLeaveEvent(event);
        return;
    }
    FDragObject.reset();
    if (OnShDragLeave)
        OnShDragLeave(this);
    ClearMouseState();
}

void TShellTreeView::dropEvent(QDropEvent* event)
{
    if (!FDragObject) {
        TCustomTreeView::dropEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    bool accepts = false;
    TTreeNode* node = DropNodeAt(p, accepts);
    bool defaultAction = true;
    if (OnShDragDrop)
        OnShDragDrop(this, FDragObject.get(), node, ShiftOf(event), p.x(), p.y(), defaultAction);
    const Qt::DropAction action = AnswerShellDrag(event, *FDragObject, defaultAction && accepts ? ItemOf(node)->GetPath() : QString());
    if (action != Qt::IgnoreAction)
        FDropJobs.push_back(std::make_unique<TShellDropJob>(FDragObject->FileNames(), ItemOf(node)->GetPath(), action,
                                                            [this](const TShellDropResult& result) { DropDone(result); }));
    FDragObject.reset();
    ClearMouseState();
}

void TShellTreeView::DropDone(const TShellDropResult& result)
{
    if (const QString message = result.Message(); !message.isEmpty())
        InformMessage(message);
    // The job that called ends its call first.
    QMetaObject::invokeMethod(this, [this] { ForgetFinishedDrops(); }, Qt::QueuedConnection);
}

void TShellTreeView::ForgetFinishedDrops()
{
    FDropJobs.erase(std::remove_if(FDropJobs.begin(), FDropJobs.end(), [](const auto& job) { return job->Finished(); }),
                    FDropJobs.end());
}

bool TShellTreeView::CanClose()
{
    ForgetFinishedDrops();
    return FDropJobs.empty();
}

// ---------------------------------------------------------------------------------------
// Context menu

void TShellTreeView::SetShellPopupMenu(TShellPopupMenu* menu)
{
    if (menu == FShellPopupMenu)
        return;
    if (FShellPopupMenu)
        FShellPopupMenu->RemoveFreeNotification(this);
    FShellPopupMenu = menu;
    if (menu) {
        menu->FreeNotification(this);
        menu->SetAutoPopup(false);
    }
}

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    TTreeNode* node = FMouseState == TMouseState::RightPressed ? FPressedNode : Selected();
    TShellFolderItem* item = ItemOf(node);
    if (!FShellPopupMenu || item == nullptr || item->GetLevel() == 0) {
        ClearMouseState();
        TCustomTreeView::contextMenuEvent(event);
        return;
    }
    TShellIDList list(item->GetParentIDList());
    list.Add(item->RelativeIDList());
    PauseWatching();
    const int chosen = FShellPopupMenu->ShowContextMenu(&list, TPoint{event->globalPos().x(), event->globalPos().y()});
    ClearMouseState();
    ResumeWatching();
    if (chosen == ShellVerbDelete) {
        for (TTreeNode* shown = Selected(); shown; shown = shown->Parent())
            if (shown == node) {
                SetSelected(node->Parent());
                break;
            }
        RefreshTree();
        RebuildLinkedCombo();
    } else if (chosen == ShellVerbRename) {
        node->EditText();
    } else if (chosen == ShellVerbCut) {
        node->SetCut(true);
    }
}

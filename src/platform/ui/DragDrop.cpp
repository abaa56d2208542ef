/*
 * Carries one control drag at a time through Qt's drag events, keeping its state in a single
 * static record that all the session functions share. Init fills the record, Run hands marked MIME
 * data to the runner, and Finish follows when the runner returns. In between, Over finds the
 * target under the cursor and keeps its latest answer, and Drop relies on that answer and writes
 * the result into the drag object. Finish reads the result back for the source's end event and
 * clears the record.
 */
#include "platform/ui/DragDrop.h"

#include "platform/ui/Control.h"
#include "platform/ui/internal/DragSession.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QScopeGuard>

#include <memory>

namespace vcl {

const TEnumInfo& DragModeTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TDragMode"), {QStringLiteral("dmManual"), QStringLiteral("dmAutomatic")}};
    return info;
}

const TEnumInfo& DragKindTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TDragKind"), {QStringLiteral("dkDrag"), QStringLiteral("dkDock")}};
    return info;
}

VCL_DEFINE_CLASS(TDragObject, "TDragObject")
VCL_DEFINE_CLASS(TDragControlObject, "TDragControlObject")

TDragObject::~TDragObject() = default;

TObject* TDragControlObject::Source()
{
    return FControl;
}

const QString& ControlDragMimeType()
{
    static const QString type = QStringLiteral("application/x-vcl-control-drag");
    return type;
}

bool IsControlDrag(const QMimeData* data)
{
    return data && data->hasFormat(ControlDragMimeType());
}

namespace {

struct TDragRun {
    // Becomes null if the source is destroyed during the drag; Finish then sends no end event.
    QPointer<TCustomControl> Source;
    TDragObject* Object = nullptr;
    // The drag object when it is the session's own (none came from OnStartDrag).
    std::unique_ptr<TDragObject> OwnObject;
    // The target that last got an enter or move, with the point it was given; Accepted is its
    // latest answer.
    QPointer<TCustomControl> Over;
    TPoint OverPos;
    bool Accepted = false;
};

TDragRun& Drag()
{
    static TDragRun state;
    return state;
}

TDragRunner& Runner()
{
    static TDragRunner runner;
    return runner;
}

void RunPlatformDrag(TCustomControl* source, std::unique_ptr<QMimeData> data)
{
    auto* drag = new QDrag(source);
    // The QDrag takes over the MIME data, hence the release.
    drag->setMimeData(data.release());
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

// Where Point of Widget lies in Target's client coordinates.
TPoint PointIn(const QWidget* widget, const QPoint& point, const QWidget* target)
{
    // Goes through screen coordinates because the widget that got the Qt event and the target may
    // be different widgets.
    const QPoint mapped = target->mapFromGlobal(widget->mapToGlobal(point));
    return TPoint{mapped.x(), mapped.y()};
}

} // namespace

TDragObject* CurrentDragObject()
{
    return Drag().Object;
}

void SetDragRunner(TDragRunner runner)
{
    Runner() = std::move(runner);
}

void TDragSession::Init(TCustomControl* source)
{
    TDragRun& drag = Drag();
    TDragObject* object = nullptr;
    source->DoStartDrag(object);
    drag.Source = source;
    if (!object) {
        drag.OwnObject = std::make_unique<TDragControlObject>(source);
        object = drag.OwnObject.get();
    }
    // A non-null Object is what marks a drag as under way; the other session functions test it
    // first.
    drag.Object = object;
}

void TDragSession::Run()
{
    TDragRun& drag = Drag();
    if (!drag.Object)
        return;
    // Ends the drag on every way out, also when the runner throws.
    auto finish = qScopeGuard([] { Finish(); });
    auto data = std::make_unique<QMimeData>();
    data->setData(ControlDragMimeType(), QByteArray());
    if (Runner())
        Runner()(drag.Source, std::move(data));
    else
        RunPlatformDrag(drag.Source, std::move(data));
}

void TDragSession::Finish()
{
    TDragRun& drag = Drag();
    if (!drag.Object)
        return;
    // The drag is over however the end event leaves.
    auto reset = qScopeGuard([] {
        TDragRun& ended = Drag();
        ended.Object = nullptr;
        ended.OwnObject.reset();
        ended.Source = nullptr;
        ended.Over = nullptr;
        ended.Accepted = false;
    });
    // A drop has already cleared Over, so this leave goes out only when the drag ends with a
    // target still hovered.
    if (drag.Over)
        LeaveOver();
    const bool dropped = drag.Object->Dropped;
    const TPoint at = dropped ? drag.Object->DragTargetPos : TPoint{};
    TObject* target = dropped ? drag.Object->DragTarget : nullptr;
    if (drag.Source)
        drag.Source->DoEndDrag(target, at.X, at.Y);
}

void TDragSession::LeaveOver()
{
    TDragRun& drag = Drag();
    QPointer<TCustomControl> over = drag.Over;
    // Cleared before the handler runs, so a nested call finds no target and the leave isn't sent
    // twice.
    drag.Over = nullptr;
    drag.Accepted = false;
    if (over) {
        bool ignored = false;
        over->DragOver(drag.Object->Source(), drag.OverPos.X, drag.OverPos.Y, TDragState::dsDragLeave, ignored);
    }
}

bool TDragSession::IsSource(const TCustomControl* control)
{
    // Without the test of Object, a null control would match the null source of an idle record.
    return Drag().Object && Drag().Source == control;
}

void TDragSession::Over(TCustomControl* widget, QDragMoveEvent* event)
{
    TDragRun& drag = Drag();
    if (!drag.Object || !IsControlDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    const QPoint screen = widget->mapToGlobal(p);
    drag.Object->DragPos = TPoint{screen.x(), screen.y()};
    TCustomControl* target = widget->FindDragTarget(TPoint{p.x(), p.y()});
    TDragState state = TDragState::dsDragMove;
    // Moving from control A to B sends A a leave and B an enter; the next event over B is a move.
    if (target != drag.Over) {
        LeaveOver();
        drag.Over = target;
        state = TDragState::dsDragEnter;
    }
    bool accept = false;
    if (target) {
        drag.OverPos = PointIn(widget, p, target);
        target->DragOver(drag.Object->Source(), drag.OverPos.X, drag.OverPos.Y, state, accept);
    }
    drag.Accepted = accept;
    if (accept) {
        event->acceptProposedAction();
    } else if (event->type() == QEvent::DragEnter) {
        // Qt sends the moves only to a widget that took the enter; the drop stays refused.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TDragSession::Leave()
{
    if (Drag().Object)
        LeaveOver();
}

void TDragSession::Drop(TCustomControl* widget, QDropEvent* event)
{
    TDragRun& drag = Drag();
    if (!drag.Object || !IsControlDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    TCustomControl* target = widget->FindDragTarget(TPoint{p.x(), p.y()});
    // The drop needs the same target that answered the last enter or move, and that answer must
    // have been yes.
    if (!target || target != drag.Over || !drag.Accepted) {
        event->ignore();
        return;
    }
    const TPoint at = PointIn(widget, p, target);
    // Cleared so that Finish sends no leave after the drop. The result is stored before DragDrop,
    // so its handler can already read it from the drag object.
    drag.Over = nullptr;
    drag.Accepted = false;
    drag.Object->DragTarget = target;
    drag.Object->DragTargetPos = at;
    drag.Object->Dropped = true;
    event->acceptProposedAction();
    target->DragDrop(drag.Object->Source(), at.X, at.Y);
}

} // namespace vcl

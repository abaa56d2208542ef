#pragma once
// The one control drag under way: its source, its drag object and the target the cursor is
// over. The controls' drag steps and Qt's drag events meet here.

#include "platform/ui/DragDrop.h"

class QDragMoveEvent;
class QDropEvent;

namespace vcl {

class TDragSession {
public:
    // OnStartDrag of Source, and the drag object it gives or one of the control's own.
    static void Init(TCustomControl* source);
    // Runs the drag (the runner), then Finish.
    static void Run();
    // OnEndDrag of the source with the target that took the drop (or none); the drag ends.
    static void Finish();
    static bool IsSource(const TCustomControl* control);

    // A Qt drag event over Widget: the find-target step, then the target's DragOver
    // (entering, or moving over it; the target left before hears the leaving); the event is
    // accepted as the target accepts.
    static void Over(TCustomControl* widget, QDragMoveEvent* event);
    // The cursor left the widgets: the target hears the leaving.
    static void Leave();
    // A drop over Widget: the target takes it when it accepted the last move.
    static void Drop(TCustomControl* widget, QDropEvent* event);

private:
    // The target the cursor was over hears the leaving and is forgotten.
    static void LeaveOver();
};

} // namespace vcl

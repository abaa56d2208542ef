#pragma once
// The class library's drag and drop between controls, carried by Qt's drag events. A
// drag begins at a source control (BeginDrag, or a left press on a control whose
// DragMode is dmAutomatic); its drag object comes from the source's OnStartDrag or is a
// TDragControlObject of the source. While it runs, the control under the cursor names
// the target (the find-target step, FindDragTarget), which OnDragOver asks whether it
// accepts; a release over an accepting target drops there (OnDragDrop). Then the source
// hears OnEndDrag with the target, or with none.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <QString>

#include <functional>
#include <memory>

class QMimeData;

namespace vcl {

class TCustomControl;

enum class TDragMode { dmManual, dmAutomatic };
enum class TDragKind { dkDrag, dkDock };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };
const TEnumInfo& DragModeTypeInfo();
const TEnumInfo& DragKindTypeInfo();

// What is dragged, and where it was dropped.
class TDragObject : public TObject {
    VCL_CLASS(TDragObject, TObject)

    ~TDragObject() override;

    // What the targets' events receive as the source: the dragged control for a control
    // drag object, the drag object itself otherwise.
    virtual TObject* Source() { return this; }

    // Screen position of the last drag event.
    TPoint DragPos;
    // The control that took the drop (null until one did) and the drop point in its
    // client coordinates.
    TCustomControl* DragTarget = nullptr;
    TPoint DragTargetPos;
    bool Dropped = false;
};

// A drag of a control itself.
class TDragControlObject : public TDragObject {
    VCL_CLASS(TDragControlObject, TDragObject)

    explicit TDragControlObject(TCustomControl* control) : FControl(control) {}

    TCustomControl* Control() const { return FControl; }
    TObject* Source() override;

private:
    TCustomControl* FControl;
};

using TStartDragEvent = std::function<void(TObject* sender, TDragObject*& dragObject)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;

// Mouse travel (pixels in x or y) after which a drag that did not begin at once begins.
constexpr int DefaultDragThreshold = 5;

// The MIME type that marks Qt drags carrying a control drag.
const QString& ControlDragMimeType();
bool IsControlDrag(const QMimeData* data);
// The drag under way, or null.
TDragObject* CurrentDragObject();

// Runs a drag from Source until it ends: the platform's is a QDrag of Data. Tests replace
// it to deliver the drag events themselves; null restores the platform's.
using TDragRunner = std::function<void(TCustomControl* source, std::unique_ptr<QMimeData> data)>;
void SetDragRunner(TDragRunner runner);

} // namespace vcl

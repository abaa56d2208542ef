#pragma once
// TShellDragObject: what a shell control keeps of a drag that entered it: the dragged
// data (Qt's), the local paths its file URLs name and their item-ID lists.

#include "materials/shell/ShellIDList.h"

#include <QPoint>
#include <QStringList>
#include <Qt>

#include <functional>
#include <memory>

class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QObject;

class TShellDragObject {
public:
    // Raises EInvalidOperation "パラメータが不正です。" without data.
    explicit TShellDragObject(const QMimeData* dataObject);

    // Whether Data offers shell objects: file URLs (ShellObjectsMimeType) of local files.
    static bool OffersShellObjects(const QMimeData* data);

    const QMimeData* DataObject() const { return FDataObject; }
    // The native paths of the local files, in the data's order.
    const QStringList& FileNames() const { return FFileNames; }
    // The objects of those paths that the namespace knows: under their common parent
    // folder, or as absolute lists under the desktop when they have none.
    const TShellIDList2& IDList() const { return FIDList; }
    TShellIDList2& IDList() { return FIDList; }

private:
    const QMimeData* FDataObject;
    QStringList FFileNames;
    TShellIDList2 FIDList;
};

// A drag entering a shell control: the drag object of the shell objects it carries, which
// Accept (starting True) may refuse; null, and the event ignored, when the data offers none
// or Accept refused. The event is left for the caller to accept.
std::unique_ptr<TShellDragObject> EnterShellDrag(QDragEnterEvent* event,
                                                 const std::function<void(TShellDragObject& drag, bool& accept)>& accept);
// Answers a drag of Drag's files over Folder with the effect the keys and the file systems
// give (ShellDropAction), or with none (the event ignored) when Folder is empty.
Qt::DropAction AnswerShellDrag(QDropEvent* event, const TShellDragObject& drag, const QString& folder);

// Drags the files at Paths out of Source (as file URLs) with Actions allowed, until the drop
// or the cancel; the effect the target chose.
Qt::DropAction DragShellFilesOut(QObject* source, const QStringList& paths, Qt::DropActions actions);
// The lines a drag at P scrolls its view by, rows in y and columns in x: back within Margin
// of the top or left edge, on within Margin of End (the bottom right of what the view shows).
QPoint DragScrollLines(QPoint p, QPoint end, int margin);

#include "materials/shell/ShellDragObject.h"

#include "materials/shell/ShellDropJob.h"

#include "platform/core/Exceptions.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace {

QStringList LocalPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

} // namespace

TShellDragObject::TShellDragObject(const QMimeData* dataObject) : FDataObject(dataObject)
{
    if (!dataObject)
        throw vcl::EInvalidOperation(QStringLiteral("パラメータが不正です。"));
    FFileNames = LocalPaths(*dataObject);
    std::vector<TItemIDList> lists;
    for (const QString& path : FFileNames) {
        TItemIDList list = GetIDListFromPath(path);
        if (!list.IsNull() && list.Count() > 0)
            lists.push_back(std::move(list));
    }
    const bool oneParent = !lists.empty() && std::all_of(lists.begin(), lists.end(), [&](const TItemIDList& list) {
        return list.Count() > 1 && ParentIDList(list) == ParentIDList(lists.front());
    });
    FIDList.SetParentIDList(oneParent ? ParentIDList(lists.front()) : TItemIDList::Desktop());
    for (const TItemIDList& list : lists)
        FIDList.Add(oneParent ? LastItem(list) : list);
}

bool TShellDragObject::OffersShellObjects(const QMimeData* data)
{
    return data && data->hasUrls() && !LocalPaths(*data).isEmpty();
}

std::unique_ptr<TShellDragObject> EnterShellDrag(QDragEnterEvent* event,
                                                 const std::function<void(TShellDragObject& drag, bool& accept)>& accept)
{
    if (!TShellDragObject::OffersShellObjects(event->mimeData())) {
        event->ignore();
        return nullptr;
    }
    auto drag = std::make_unique<TShellDragObject>(event->mimeData());
    bool accepted = true;
    accept(*drag, accepted);
    if (!accepted) {
        event->ignore();
        return nullptr;
    }
    return drag;
}

Qt::DropAction AnswerShellDrag(QDropEvent* event, const TShellDragObject& drag, const QString& folder)
{
    if (folder.isEmpty()) {
        event->ignore();
        return Qt::IgnoreAction;
    }
    const Qt::DropAction action = ShellDropAction(drag.FileNames(), folder, event->modifiers());
    event->setDropAction(action);
    event->accept();
    return action;
}

Qt::DropAction DragShellFilesOut(QObject* source, const QStringList& paths, Qt::DropActions actions)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    return drag->exec(actions, Qt::CopyAction);
}

QPoint DragScrollLines(QPoint p, QPoint end, int margin)
{
    const auto step = [margin](int at, int limit) { return at < margin ? -1 : at > limit - margin ? 1 : 0; };
    return QPoint(step(p.x(), end.x()), step(p.y(), end.y()));
}

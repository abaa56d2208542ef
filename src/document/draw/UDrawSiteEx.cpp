/*
 * Publishes the drag cursor and the drag events as properties, and claims a drag for the site when
 * its own widget is the topmost one under the pointer.
 */
#include "document/draw/UDrawSiteEx.h"

#include <QApplication>

const vcl::TClassInfo& TDrawSiteEx::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDrawSiteEx>, QStringLiteral("TDrawSiteEx"), [](auto& p) {
        p.Integer(QStringLiteral("DragCursor"), &TDrawSiteEx::DragCursor, &TDrawSiteEx::SetDragCursor,
                  &vcl::CursorIdents())
            .Default(vcl::crDrag);
        p.Event(QStringLiteral("OnDragDrop"), &TDrawSiteEx::OnDragDrop);
        p.Event(QStringLiteral("OnDragOver"), &TDrawSiteEx::OnDragOver);
        p.Event(QStringLiteral("OnEndDrag"), &TDrawSiteEx::OnEndDrag);
        p.Event(QStringLiteral("OnStartDrag"), &TDrawSiteEx::OnStartDrag);
    });
    return info;
}

vcl::TCustomControl* TDrawSiteEx::FindDragTarget(const vcl::TPoint& clientPos)
{
    // widgetAt takes screen coordinates, hence the mapping; a child widget or another window
    // covering the point leaves the choice to the inherited step.
    if (isVisible() && QApplication::widgetAt(mapToGlobal(QPoint(clientPos.X, clientPos.Y))) == this)
        return this;
    return inherited::FindDragTarget(clientPos);
}

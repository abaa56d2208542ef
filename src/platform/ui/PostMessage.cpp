/*
 * Wraps a message in a Qt event and queues it for the widget behind the handle, returning before
 * it is handled.
 */
#include "platform/ui/PostMessage.h"

#include <QCoreApplication>

namespace vcl {

QEvent::Type TPostedMessageEvent::EventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostMessage(HWND handle, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    QObject* receiver = handle ? static_cast<QObject*>(FindWidget(handle)) : QCoreApplication::instance();
    if (!receiver)
        return false;
    tagMSG msg;
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Qt owns the event once it is posted and deletes it after delivery.
    QCoreApplication::postEvent(receiver, new TPostedMessageEvent(msg));
    return true;
}

} // namespace vcl

#pragma once
// Posted window messages: PostMessage queues a message for a window as an event of its
// widget (or of the application for handle 0). When the event comes due, the application
// offers the message to TApplication::OnMessage; a message nobody handles goes unseen.

#include "platform/ui/Messages.h"

#include <QEvent>

namespace vcl {

class TPostedMessageEvent : public QEvent {
public:
    explicit TPostedMessageEvent(const tagMSG& msg) : QEvent(EventType()), Msg(msg) {}
    static QEvent::Type EventType();

    tagMSG Msg;
};

// False when Handle is no live window's.
bool PostMessage(HWND handle, uint32_t message, WPARAM wParam, LPARAM lParam);

} // namespace vcl

/*
 * Acts on the program's user interface from code: it claims screen-cursor slots, runs menu items
 * and posts mouse clicks. Menu clicks run at once, while mouse events are queued and handled only
 * when the event loop delivers them.
 */
#include "foundation/USupportUtil.h"

#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <vector>

int AddScreenCursor(const QCursor& cursor)
{
    if (!vcl::Screen)
        return 0;
    const QCursor standard = vcl::Screen->Cursors(vcl::crDefault);
    // Slot 0 is not tried, which leaves 0 free to mean failure.
    for (int slot = 255; slot >= 1; --slot) {
        const auto index = static_cast<vcl::TCursor>(slot);
        if (vcl::Screen->Cursors(index) == standard) {
            vcl::Screen->SetCursors(index, cursor);
            return slot;
        }
    }
    return 0;
}

bool ExecuteMenuItem(vcl::TMenuItem* item)
{
    std::vector<vcl::TMenuItem*> path;
    for (vcl::TMenuItem* step = item; step; step = step->Parent())
        path.push_back(step);
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        // Tested just before each click, so a change made by an ancestor's handler counts.
        // Ancestors already clicked stay clicked when false is returned.
        if (!(*step)->Enabled())
            return false;
        (*step)->Click();
    }
    return true;
}

void SimulateClick(vcl::TComponent* control)
{
    QWidget* target = dynamic_cast<QWidget*>(control);
    QPoint at;
    if (auto* windowless = dynamic_cast<vcl::TControl*>(control)) {
        target = windowless->Parent();
        at = QPoint(windowless->Left(), windowless->Top());
    }
    if (!target)
        return;
    const QPointF local(at);
    const QPointF global(target->mapToGlobal(at));
    // The event queue takes ownership of both events. The release names the left button but
    // reports none as still held.
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

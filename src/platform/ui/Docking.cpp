/*
 * Docks a widget into a site or makes it a free window, without a drag. ManualDock with no site
 * passes an empty rectangle to ManualFloat, which keeps the widget's present place and size on
 * screen.
 */
#include "platform/ui/Docking.h"

#include "platform/ui/Control.h"

#include <QWidget>

namespace vcl {

void ManualDock(QWidget* control, TCustomControl* site, QWidget* dropControl, TAlign align)
{
    if (!site) {
        ManualFloat(control, TRect{});
        return;
    }
    const QPoint origin = site->mapToGlobal(QPoint(0, 0));
    // The site's top left corner with the control's size: a 120 by 40 control and a site at 300,
    // 200 give 300, 200, 420, 240.
    const TRect screenRect{origin.x(), origin.y(), origin.x() + control->width(), origin.y() + control->height()};
    site->DockClient(control, screenRect, align, dropControl);
}

void ManualFloat(QWidget* control, const TRect& screenRect)
{
    // Worked out before setParent, which changes what the widget's position is measured from.
    QRect target = IsRectEmpty(screenRect)
                       ? QRect(control->mapToGlobal(QPoint(0, 0)), control->size())
                       : QRect(screenRect.Left, screenRect.Top, screenRect.Right - screenRect.Left,
                               screenRect.Bottom - screenRect.Top);
    // Swaps only the window type and keeps the other flags. Qt hides a widget whose parent
    // changes, so it has to be shown again afterwards.
    if (!control->isWindow())
        control->setParent(nullptr, (control->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    control->setGeometry(target);
}

} // namespace vcl

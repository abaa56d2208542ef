#include "platform/ui/WindowRegion.h"

#include <QWidget>

namespace vcl {

int SetWindowRgn(QWidget* window, const HRGN& region, bool redraw)
{
    if (region)
        window->setMask(region->Region);
    else
        window->clearMask();
    if (redraw)
        window->update();
    return 1;
}

} // namespace vcl

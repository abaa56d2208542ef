#include "platform/ui/TaskWindows.h"

#include <QApplication>

namespace vcl {

TTaskWindowList DisableTaskWindows(QWidget* except)
{
    TTaskWindowList disabled;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window == except || !window->isVisible() || !window->isEnabled() || type == Qt::ToolTip
            || type == Qt::Popup)
            continue;
        window->setEnabled(false);
        disabled.emplace_back(window);
    }
    return disabled;
}

void EnableTaskWindows(const TTaskWindowList& windows)
{
    for (const QPointer<QWidget>& window : windows)
        if (window)
            window->setEnabled(true);
}

} // namespace vcl

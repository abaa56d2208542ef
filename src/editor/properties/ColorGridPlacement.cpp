#include "editor/properties/ColorGridPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint KeptInside(const QRect& available, const QPoint& at, const QSize& size)
{
    const auto keep = [](int v, int low, int high, int extent) {
        return std::max(low, std::min(v, high - extent));
    };
    return QPoint(keep(at.x(), available.left(), available.left() + available.width(), size.width()),
                  keep(at.y(), available.top(), available.top() + available.height(), size.height()));
}

void PlaceBelow(QWidget& grid, const QWidget& button)
{
    const QPoint corner = button.mapToGlobal(QPoint(0, button.height()));
    const QScreen* screen = button.screen() ? button.screen() : QGuiApplication::primaryScreen();
    grid.move(screen ? KeptInside(screen->availableGeometry(), corner, grid.size()) : corner);
}

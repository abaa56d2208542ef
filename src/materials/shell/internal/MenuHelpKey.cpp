#include "materials/shell/internal/MenuHelpKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

TMenuHelpKey::TMenuHelpKey(std::function<void(QAction* entry)> onHelp) : FOnHelp(std::move(onHelp))
{
    // Removed again when the object goes.
    qApp->installEventFilter(this);
}

bool TMenuHelpKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!menu || menu != QApplication::activePopupWidget() || key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    FOnHelp(menu->activeAction());
    return true;
}

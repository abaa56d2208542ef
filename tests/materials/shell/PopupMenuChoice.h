#pragma once
// Chooses an entry of a pop-up menu that a test is about to show and waits for.

#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

// Once the menu is up: notes its entries in Shown ("-" for separators) and its default
// entry in Default, and clicks the entry of Caption (closes the menu when there is none).
inline void ChooseWhenShown(const QString& caption, QStringList* shown = nullptr, QString* defaultEntry = nullptr)
{
    WhenModal([caption, shown, defaultEntry](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (shown)
                *shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
            if (action->text() == caption)
                chosen = action;
        }
        if (defaultEntry && menu->defaultAction())
            *defaultEntry = menu->defaultAction()->text();
        if (!chosen) {
            menu->close();
            return;
        }
        const QPoint p = menu->actionGeometry(chosen).center();
        SendMouse(menu, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(menu, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    });
}

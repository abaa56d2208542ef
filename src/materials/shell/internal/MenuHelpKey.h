#pragma once
// F1 while a context menu waits for its choice: a menu takes no help key itself, so while
// this object lives every key press of the program is looked at, and F1 to the menu that
// has the keyboard (a sub-menu too) goes to OnHelp with that menu's selected entry (null
// when none is selected) instead.

#include <QObject>

#include <functional>

class QAction;

class TMenuHelpKey : public QObject {
public:
    explicit TMenuHelpKey(std::function<void(QAction* entry)> onHelp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QAction* entry)> FOnHelp;
};

#pragma once
// The bars of the main window's views: the menu bar (a tool bar "tbMenu" along the top of
// Parent with one drop-down button per caption and pop-up menu, captions shown), the items
// of its menus and the row of command buttons.

#include <QString>

#include <initializer_list>
#include <span>
#include <utility>

class QWidget;

namespace vcl {
class TBasicAction;
class TComponent;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
class TToolBar;
} // namespace vcl

struct TCommandButton {
    vcl::TSpeedButton** Button;
    const char* Name;
    int Tag;
    // Empty: the action's caption.
    const char* Caption;
    const char* Hint;
    vcl::TBasicAction* Action;
};

vcl::TToolBar* CreateMenuBar(vcl::TComponent* owner, QWidget* parent,
                             std::initializer_list<std::pair<QString, vcl::TPopupMenu*>> menus);

// Menu items owned by Owner, added at the end of Parent: one showing Action, a submenu of
// Caption, a separator.
vcl::TMenuItem* AddItem(vcl::TMenuItem* parent, vcl::TComponent* owner, vcl::TBasicAction* action);
vcl::TMenuItem* AddSubMenu(vcl::TMenuItem* parent, vcl::TComponent* owner, const QString& caption);
void AddSeparator(vcl::TMenuItem* parent, vcl::TComponent* owner);

// Flat speed buttons of the commands, glyph above caption, Width wide and Step apart from
// Left on Parent. A command whose dialog has not come yet (no action, or an action without
// a handler) leaves its button disabled.
void CreateCommandButtons(vcl::TComponent* owner, QWidget* parent, std::span<const TCommandButton> commands,
                          int left, int width, int step);

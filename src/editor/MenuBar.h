#pragma once
// The menu bar of the main window's views: a tool bar "tbMenu" along the top of Parent
// with one drop-down button per caption and pop-up menu, captions shown.

#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

namespace vcl {
class TComponent;
class TPopupMenu;
class TToolBar;
} // namespace vcl

vcl::TToolBar* CreateMenuBar(vcl::TComponent* owner, QWidget* parent,
                             std::initializer_list<std::pair<QString, vcl::TPopupMenu*>> menus);

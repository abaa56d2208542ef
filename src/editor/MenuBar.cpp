#include "editor/MenuBar.h"

#include "platform/ui/Menus.h"
#include "platform/ui/ToolBar.h"

namespace {

constexpr int MenuBarHeight = 22;
constexpr int MenuButtonHeight = 20;

} // namespace

vcl::TToolBar* CreateMenuBar(vcl::TComponent* owner, QWidget* parent,
                             std::initializer_list<std::pair<QString, vcl::TPopupMenu*>> menus)
{
    auto* bar = new vcl::TToolBar(owner);
    bar->SetName(QStringLiteral("tbMenu"));
    bar->setParent(parent);
    bar->SetShowCaptions(true);
    bar->SetButtonHeight(MenuButtonHeight);
    bar->setGeometry(0, 0, bar->width(), MenuBarHeight);
    bar->SetAlign(vcl::TAlign::alTop);
    for (const auto& [caption, menu] : menus) {
        auto* button = new vcl::TToolButton(owner);
        button->SetCaption(caption);
        button->SetDropdownMenu(menu);
        button->SetParent(bar);
    }
    return bar;
}

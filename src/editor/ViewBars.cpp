#include "editor/ViewBars.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

namespace {

constexpr int MenuBarHeight = 22;
constexpr int MenuButtonHeight = 20;

} // namespace

vcl::TMenuItem* AddItem(vcl::TMenuItem* parent, vcl::TComponent* owner, vcl::TBasicAction* action)
{
    auto* item = new vcl::TMenuItem(owner);
    parent->Add(item);
    vcl::SetMenuItemAction(item, action);
    return item;
}

vcl::TMenuItem* AddSubMenu(vcl::TMenuItem* parent, vcl::TComponent* owner, const QString& caption)
{
    auto* item = new vcl::TMenuItem(owner);
    item->SetCaption(caption);
    parent->Add(item);
    return item;
}

void AddSeparator(vcl::TMenuItem* parent, vcl::TComponent* owner)
{
    AddSubMenu(parent, owner, QStringLiteral("-"));
}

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

void CreateCommandButtons(vcl::TComponent* owner, QWidget* parent, std::span<const TCommandButton> commands,
                          int left, int width, int step)
{
    constexpr int buttonTop = 1;
    constexpr int buttonHeight = 42;
    for (const TCommandButton& command : commands) {
        auto* button = new vcl::TSpeedButton(owner);
        button->SetName(QString::fromLatin1(command.Name));
        button->setParent(parent);
        button->SetTag(command.Tag);
        button->SetFlat(true);
        button->setGeometry(left, buttonTop, width, buttonHeight);
        button->SetLayout(vcl::TButtonLayout::blGlyphTop);
        auto* action = dynamic_cast<vcl::TAction*>(command.Action);
        if (!command.Action || (action && !action->OnExecute))
            button->SetEnabled(false);
        else
            vcl::SetSpeedButtonAction(button, command.Action);
        if (*command.Caption)
            button->SetCaption(QString::fromUtf8(command.Caption));
        button->SetHint(QString::fromUtf8(command.Hint));
        *command.Button = button;
        left += step;
    }
}

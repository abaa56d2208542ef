#include "platform/ui/Menus.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/internal/OwnerDrawnMenuItem.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

#include <algorithm>

namespace vcl {

namespace {

const QString SeparatorCaption = QStringLiteral("-");

[[noreturn]] void MenuIndexError(int index)
{
    throw EMenuError(QStringLiteral("メニューのインデックスが範囲を超えています (%1)").arg(index));
}

} // namespace

// ---------------------------------------------------------------------------------------

const TClassInfo& TMenuItem::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TMenuItem>, QStringLiteral("TMenuItem"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TMenuItem::Caption, &TMenuItem::SetCaption);
        p.Boolean(QStringLiteral("Checked"), &TMenuItem::Checked, &TMenuItem::SetChecked).Default(0);
        p.Boolean(QStringLiteral("Default"), &TMenuItem::Default, &TMenuItem::SetDefault).Default(0);
        p.Boolean(QStringLiteral("Enabled"), &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(1);
        p.Integer(QStringLiteral("GroupIndex"), &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
        p.Integer(QStringLiteral("HelpContext"), &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0);
        p.String(QStringLiteral("Hint"), &TMenuItem::Hint, &TMenuItem::SetHint);
        p.Integer(QStringLiteral("ImageIndex"), &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
        p.Boolean(QStringLiteral("RadioItem"), &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(0);
        p.Integer(QStringLiteral("ShortCut"), &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0);
        p.Boolean(QStringLiteral("Visible"), &TMenuItem::Visible, &TMenuItem::SetVisible).Default(1);
        p.Event(QStringLiteral("OnClick"), &TMenuItem::OnClick);
    });
    return info;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FAction(std::make_unique<TMenuItemAction>(*this))
{
    QObject::connect(FAction.get(), &QAction::triggered, FAction.get(), [this] { Triggered(); });
    // Qt sends no status tip for a widget action: the hint is set here.
    QObject::connect(FAction.get(), &QAction::hovered, FAction.get(), [this] {
        if (Application)
            Application->SetHint(FHint);
    });
}

TMenuItem::~TMenuItem()
{
    if (FParent)
        FParent->Remove(this);
    Clear();
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count())
        MenuIndexError(index);
    return FItems[static_cast<size_t>(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (item->FParent)
        throw EMenuError(QStringLiteral("メニューが二重に挿入されました"));
    for (const TMenuItem* ancestor = this; ancestor; ancestor = ancestor->FParent)
        if (ancestor == item)
            throw EMenuError(QStringLiteral("メニュー項目を自身の中に挿入することはできません"));
    if (index < 0 || index > Count())
        MenuIndexError(index);
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    QAction* before = index + 1 < Count() ? FItems[static_cast<size_t>(index) + 1]->MenuAction() : nullptr;
    ChildContainer()->insertAction(before, item->MenuAction());
    UpdateSubMenuLink();
    item->UpdateImages();
}

void TMenuItem::Delete(int index)
{
    TMenuItem* item = Items(index);
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    if (QWidget* container = ExistingChildContainer())
        container->removeAction(item->MenuAction());
    UpdateSubMenuLink();
    item->UpdateImages();
}

void TMenuItem::Remove(TMenuItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        throw EMenuError(QStringLiteral("サブメニューがメニューにありません"));
    Delete(index);
}

void TMenuItem::Clear()
{
    while (!FItems.empty())
        delete FItems.back();
}

void TMenuItem::SetCaption(const QString& caption)
{
    FCaption = caption;
    const bool separator = caption == SeparatorCaption;
    // A separator with a text would show the text beside its line.
    FAction->setText(separator ? QString() : caption);
    FAction->setSeparator(separator);
}

void TMenuItem::SetChecked(bool checked)
{
    if (checked == FChecked)
        return;
    FChecked = checked;
    UpdateCheckMark();
    TurnSiblingsOff();
}

void TMenuItem::SetDefault(bool value)
{
    FDefault = value;
    QFont font = FAction->font();
    font.setBold(value);
    FAction->setFont(font);
}

void TMenuItem::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    FAction->setEnabled(enabled);
}

void TMenuItem::SetGroupIndex(int groupIndex)
{
    if (groupIndex == FGroupIndex)
        return;
    FGroupIndex = groupIndex;
    TurnSiblingsOff();
}

void TMenuItem::SetHint(const QString& hint)
{
    FHint = hint;
    FAction->setStatusTip(hint);
}

void TMenuItem::SetRadioItem(bool radioItem)
{
    if (radioItem == FRadioItem)
        return;
    FRadioItem = radioItem;
    UpdateCheckMark();
    TurnSiblingsOff();
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    FShortCut = shortCut;
    FAction->setShortcut(ShortCutToKeySequence(shortCut));
}

void TMenuItem::SetVisible(bool visible)
{
    FVisible = visible;
    FAction->setVisible(visible);
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

QMenu* TMenuItem::SubMenu()
{
    if (!FSubMenu) {
        FSubMenu = std::make_unique<QMenu>();
        UpdateSubMenuLink();
    }
    return FSubMenu.get();
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TMenuItem* item : FItems)
        proc(item);
}

TComponent* TMenuItem::GetParentComponent() const
{
    if (FParent && FParent->FMenu)
        return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    if (FParent)
        FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
}

QWidget* TMenuItem::ChildContainer()
{
    return FContainer ? FContainer : SubMenu();
}

QWidget* TMenuItem::ExistingChildContainer() const
{
    return FContainer ? FContainer : FSubMenu.get();
}

void TMenuItem::UpdateSubMenuLink()
{
    // A menu's root item is never shown as an action.
    if (FMenu)
        return;
    FAction->setMenu(FItems.empty() ? static_cast<QMenu*>(nullptr) : FSubMenu.get());
}

void TMenuItem::UpdateCheckMark()
{
    // Qt draws a bullet for the checked action of an exclusive group: a radio item has a
    // group of its own for that look, and its siblings are turned off by TurnSiblingsOff.
    const bool bullet = FChecked && FRadioItem;
    if (bullet && !FRadioGroup)
        FRadioGroup = std::make_unique<QActionGroup>(nullptr);
    FAction->setActionGroup(bullet ? FRadioGroup.get() : nullptr);
    FAction->setCheckable(FChecked);
    FAction->setChecked(FChecked);
}

void TMenuItem::TurnSiblingsOff()
{
    if (!FChecked || !FRadioItem || !FParent)
        return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
            sibling->SetChecked(false);
}

void TMenuItem::SetImageIndex(int imageIndex)
{
    if (imageIndex == FImageIndex)
        return;
    FImageIndex = imageIndex;
    UpdateImages();
}

TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    return root->FMenu;
}

void TMenuItem::UpdateImages()
{
    const TMenu* menu = GetParentMenu();
    const TImageList* images = menu ? menu->Images() : nullptr;
    QIcon icon;
    if (images && FImageIndex >= 0 && FImageIndex < images->Count()) {
        icon.addPixmap(QPixmap::fromImage(images->Image(FImageIndex)), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(images->DisabledImage(FImageIndex)), QIcon::Disabled);
    }
    FAction->setIcon(icon);
    for (TMenuItem* item : FItems)
        item->UpdateImages();
}

void TMenuItem::Triggered()
{
    // Qt toggles a checkable action before it reports the trigger; the item keeps its own state.
    FAction->setChecked(FChecked);
    if (Application) {
        Application->GuardEvent(this, [this] { Click(); });
        return;
    }
    try {
        Click();
    } catch (...) {
        qWarning("A menu item's OnClick failed with no application object to report it");
    }
}

// ---------------------------------------------------------------------------------------

const TClassInfo& TMenu::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TMenu>, QStringLiteral("TMenu"), [](auto& p) {
        p.template Component<TMenuItem>(QStringLiteral("Items"), &TMenu::Items, nullptr);
        p.template Component<TImageList>(QStringLiteral("Images"), &TMenu::Images, &TMenu::SetImages);
    });
    return info;
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this))
{
    FItems->FMenu = this;
    FImageChangeLink.OnChange = [this](TObject*) { FItems->UpdateImages(); };
}

TMenu::~TMenu()
{
    DestroyItems();
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    FItems->GetChildren(proc, root);
}

namespace {

// The first visible item under Item (itself excluded) whose short cut is Keys.
TMenuItem* FindShortCutItem(TMenuItem* item, const QKeySequence& keys)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (!child->Visible())
            continue;
        if (child->ShortCut() != scNone && ShortCutToKeySequence(child->ShortCut()) == keys)
            return child;
        if (TMenuItem* found = FindShortCutItem(child, keys))
            return found;
    }
    return nullptr;
}

} // namespace

bool TMenu::IsShortCut(const QKeySequence& keys)
{
    TMenuItem* item = FItems ? FindShortCutItem(FItems, keys) : nullptr;
    if (!item)
        return false;
    if (TBasicAction* action = MenuItemAction(item))
        action->Update();
    for (const TMenuItem* level = item; level && level != FItems; level = level->Parent())
        if (!level->Enabled())
            return false;
    item->Click();
    return true;
}

void TMenu::SetImages(TImageList* images)
{
    if (ChangeImageList(*this, FImageChangeLink, FImages, images))
        FItems->UpdateImages();
}

void TMenu::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FImages) {
        FImages = nullptr;
        if (FItems)
            FItems->UpdateImages();
    }
}

void TMenu::SetItemsWidget(QWidget* widget)
{
    FItems->FContainer = widget;
}

void TMenu::DestroyItems()
{
    delete FItems;
    FItems = nullptr;
}

// ---------------------------------------------------------------------------------------

const TClassInfo& TPopupMenu::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPopupMenu>, QStringLiteral("TPopupMenu"), [](auto& p) {
        p.Boolean(QStringLiteral("AutoPopup"), &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(1);
        p.Integer(QStringLiteral("HelpContext"), &TPopupMenu::HelpContext, &TPopupMenu::SetHelpContext).Default(0);
        p.Event(QStringLiteral("OnPopup"), &TPopupMenu::OnPopup);
    });
    return info;
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Popup(int x, int y)
{
    DoPopup(this);
    Items()->SubMenu()->popup(QPoint(x, y));
}

void TPopupMenu::DoPopup(TObject* sender)
{
    if (OnPopup)
        OnPopup(sender);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TMainMenu, "TMainMenu")

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner), FMenuBar(std::make_unique<QMenuBar>())
{
    SetItemsWidget(FMenuBar.get());
}

TMainMenu::~TMainMenu()
{
    // The items leave the bar while it exists.
    DestroyItems();
}

// ---------------------------------------------------------------------------------------

namespace {

// Component streams know the menu classes from the start.
[[maybe_unused]] const bool MenuClassesRegistered = [] {
    RegisterClasses({&TMenuItem::StaticClassInfo(), &TPopupMenu::StaticClassInfo(), &TMainMenu::StaticClassInfo()});
    return true;
}();

} // namespace

} // namespace vcl

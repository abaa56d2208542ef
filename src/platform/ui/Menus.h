#pragma once
// Menus as components: TMenuItem, the item of a menu and the parent of its sub-items,
// and the menus TPopupMenu and TMainMenu, whose root item (Items) holds the top-level
// items. Items are owned like any component (usually by the form), while the tree of
// items is kept by the items themselves: freeing an item frees its sub-items, freeing
// a menu frees its items. In component streams the items are the children of their
// menu or parent item.
//
// Qt shows them: every item has a QAction in its parent's menu; an item with sub-items
// gives its action a QMenu that holds theirs; a pop-up menu shows its root item's QMenu,
// a main menu puts the top-level actions into a QMenuBar. Captions are Qt's texts
// ("&" marks the accelerator); the caption "-" makes a separator. A menu's Images give
// each item whose ImageIndex names one of them its icon (greyed while disabled).
// An item whose OnDrawItem is set when it joins its parent is owner-drawn: it is a widget
// in the menu, sized by OnMeasureItem and painted by OnDrawItem on our canvas, whose brush
// is the menu's or, under the mouse, the highlight colour; a click on it closes the menus
// and clicks the item.

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ShortCut.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace vcl {

VCL_EXCEPTION_CLASS(EMenuError, Exception);

class TCanvas;
class TMenu;

// Width and height come in as the default size.
using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;
using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)>;

class TMenuItem : public TComponent {
    VCL_CLASS(TMenuItem, TComponent)

    explicit TMenuItem(TComponent* owner);
    // Leaves the parent item, then frees the sub-items.
    ~TMenuItem() override;

    int Count() const { return static_cast<int>(FItems.size()); }
    // EMenuError for an index out of range.
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return FParent; }
    // EMenuError when Item already has a parent, or for an index out of range.
    void Insert(int index, TMenuItem* item);
    void Add(TMenuItem* item) { Insert(Count(), item); }
    // Takes the item out without freeing it; EMenuError for an index out of range.
    void Delete(int index);
    // EMenuError when Item is no sub-item of this one.
    void Remove(TMenuItem* item);
    // Frees every sub-item.
    void Clear();

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    bool Checked() const { return FChecked; }
    // Checking a radio item unchecks the radio items of its group among its siblings.
    void SetChecked(bool checked);
    // The default item is shown in bold.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Radio items of one group among siblings are checked one at a time.
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int groupIndex);
    // The help topic of the item, for menus that offer help on their entries; 0 for none.
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t helpContext) { FHelpContext = helpContext; }
    const QString& Hint() const { return FHint; }
    // The application's hint while the item is selected in a menu; the action's status tip.
    void SetHint(const QString& hint);
    // The icon from the menu's Images; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int imageIndex);
    // A checked radio item shows a bullet instead of a check mark.
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool radioItem);
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);

    // Fires OnClick.
    virtual void Click();

    // The menu this item belongs to, through its parents; null while it is in none.
    TMenu* GetParentMenu() const;

    // The item's action in its parent's menu.
    QAction* MenuAction() const { return FAction.get(); }
    // The menu holding the sub-items' actions, made on first use.
    QMenu* SubMenu();

    // Streaming: the sub-items are the children; the parent is the parent item, or the
    // menu for a top-level item.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    void SetParentComponent(TComponent* parent) override;

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;

private:
    friend class TMenu;

    // Where the sub-items' actions go: the main menu's bar for its root item, else the submenu.
    QWidget* ChildContainer();
    // The container if it exists already.
    QWidget* ExistingChildContainer() const;
    // The action shows the submenu exactly while there are sub-items.
    void UpdateSubMenuLink();
    void UpdateCheckMark();
    // The icon of this item and of its sub-items from the menu's image list.
    void UpdateImages();
    // A checked radio item unchecks the radio items of its group among its siblings.
    void TurnSiblingsOff();
    void Triggered();

    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    // The menu whose root item this is; null for every other item.
    TMenu* FMenu = nullptr;
    // A main menu's bar, which takes the place of the root item's submenu.
    QWidget* FContainer = nullptr;
    QString FCaption;
    bool FChecked = false;
    bool FDefault = false;
    bool FEnabled = true;
    int FGroupIndex = 0;
    int32_t FHelpContext = 0;
    QString FHint;
    int FImageIndex = -1;
    bool FRadioItem = false;
    TShortCut FShortCut = scNone;
    bool FVisible = true;
    // Declared before the action, which refers to them, so that they outlive it.
    std::unique_ptr<QMenu> FSubMenu;
    std::unique_ptr<QActionGroup> FRadioGroup;
    std::unique_ptr<QAction> FAction;
};

class TMenu : public TComponent {
    VCL_CLASS(TMenu, TComponent)

    explicit TMenu(TComponent* owner);
    // Frees the items.
    ~TMenu() override;

    // The root item; the menu owns it.
    TMenuItem* Items() const { return FItems; }
    // The pictures of the items' ImageIndex; a reference, cleared when the list is freed.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);

    // The first visible item whose short cut is Keys, among visible parents: after its
    // action's update, an enabled one (with enabled parents) is clicked and the answer is
    // True; otherwise the keys go on.
    bool IsShortCut(const QKeySequence& keys);

    // Streaming: the top-level items are the children.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // Puts the top-level items' actions into Widget instead of the root item's submenu.
    void SetItemsWidget(QWidget* widget);
    // Frees the root item and with it every item; descendants whose Qt objects show the
    // items call it first in their destructors.
    void DestroyItems();

private:
    TMenuItem* FItems;
    TImageList* FImages = nullptr;
    TChangeLink FImageChangeLink;
};

class TPopupMenu : public TMenu {
    VCL_CLASS(TPopupMenu, TMenu)

    explicit TPopupMenu(TComponent* owner);

    // Whether a control shows the menu by itself on a context-menu request.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool autoPopup) { FAutoPopup = autoPopup; }
    // The help topic of the entries that have none of their own; 0 for none.
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t helpContext) { FHelpContext = helpContext; }

    // Fires OnPopup, then shows the menu at the screen point (x, y) and returns; the
    // item chosen fires its OnClick.
    virtual void Popup(int x, int y);

    TNotifyEvent OnPopup;

protected:
    virtual void DoPopup(TObject* sender);

private:
    bool FAutoPopup = true;
    int32_t FHelpContext = 0;
};

class TMainMenu : public TMenu {
    VCL_CLASS(TMainMenu, TMenu)

    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    // The bar that shows the top-level items, for the form to place.
    QMenuBar* MenuBar() const { return FMenuBar.get(); }

private:
    std::unique_ptr<QMenuBar> FMenuBar;
};

} // namespace vcl

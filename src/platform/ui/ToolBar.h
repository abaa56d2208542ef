#pragma once
// TToolBar and TToolButton: a row of windowless buttons on a host widget. The bar lays
// its buttons out from the left in the order they joined it, all of one size
// (ButtonWidth by ButtonHeight, widened and heightened for the widest caption with
// ShowCaptions); separators keep their own width. A button shows its glyph, and with
// ShowCaptions its caption below it; it is drawn sunken while pressed or down.
//
// Check buttons (tbsCheck) toggle Down when clicked; adjacent check buttons with Grouped
// form a group of which one at most is down, and clicking the down one releases it only
// with AllowAllUp.
//
// Accelerators: a key that nothing in the bar's window took (a letter with or without
// Alt) reaches the bar as a dialog character; the bar clicks the enabled, visible button
// whose caption marks that letter with "&", when it shows captions.
//
// Pictures: with the bar's Images, a button shows image ImageIndex of the list (greyed
// while disabled) in place of its glyph.
//
// Drop-down menus: a button with a DropdownMenu opens that pop-up menu below itself when
// it is pressed or clicked (a row of them makes a menu bar). A tbsDropDown button has an
// arrow part at its right that opens the menu, while its main part clicks as usual.

#include "platform/core/Set.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActionLink.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageList.h"

#include <QPointer>

#include <memory>

namespace vcl {

class TBasicAction;
class TPopupMenu;
class TToolBar;

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator };

class TToolButton : public TControl {
    VCL_CLASS(TToolButton, TControl)

    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;

    // The bar the button sits on; null when its parent is no tool bar.
    TToolBar* ToolBar() const;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TToolButtonStyle Style() const { return FStyle; }
    // A separator takes the width 8.
    void SetStyle(TToolButtonStyle style);
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool grouped);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allowAllUp) { FAllowAllUp = allowAllUp; }
    // Only check buttons stay down; putting a grouped one down releases the rest of its group.
    bool Down() const { return FDown; }
    void SetDown(bool down);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int imageIndex);
    // The picture the button shows; drawn with its own transparency.
    TBitmap* Glyph() { return &FGlyph; }
    void SetGlyph(TBitmap* glyph);

    // A reference, cleared when the menu is freed.
    TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* menu);
    // Opens the drop-down menu below the button (its OnPopup first); False without one.
    bool CheckMenuDropdown();
    // Whether the drop-down menu is open.
    bool DroppedDown() const { return FDroppedDown; }

    TBasicAction* Action() const;
    // Takes every value of a custom action over.
    void SetAction(TBasicAction* action);

    // A button (tbsButton) with a drop-down menu opens it, unless it is open already;
    // otherwise toggles a check button, then OnClick when it is assigned, else the action.
    void Click() override;

protected:
    // The action's values reach the button: all of them, or with CheckDefaults those the
    // button has at their defaults (an empty caption or the button's name, enabled, no
    // hint, visible, up, image -1).
    virtual void ActionChange(TObject* sender, bool checkDefaults);

    void Notification(TComponent* component, TOperation operation) override;
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    friend class TToolBar;
    class TLink;

    // Whether a press at X opens the menu: anywhere on a menu button, on the arrow of a
    // drop-down button.
    bool OpensMenuAt(int x) const;
    void PaintDropDownArrow(const TRect& r);

    // The adjacent grouped check buttons this one belongs to, itself included.
    std::vector<TToolButton*> Group() const;
    void LayoutChanged();

    QString FCaption;
    TToolButtonStyle FStyle = TToolButtonStyle::tbsButton;
    bool FGrouped = false;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FPressed = false;
    bool FDroppedDown = false;
    int FImageIndex = -1;
    TPopupMenu* FDropdownMenu = nullptr;
    TBitmap FGlyph;
    std::unique_ptr<TLink> FActionLink;
};

class TToolBar : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TToolBar, TCustomControl)

    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    // The buttons in their order on the bar.
    int ButtonCount() const;
    TToolButton* Buttons(int index) const;

    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool showCaptions);
    int ButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(int width);
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int height);
    // The buttons' pictures; a reference, cleared when the list is freed.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    // The parent paints behind the bar (the bar leaves its background unpainted).
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);

    // Places the buttons again.
    void AdjustButtons();

    // A key that nothing else in the window took; True when the bar used it.
    virtual bool DialogChar(int key, TShiftState shift);

protected:
    void Notification(TComponent* component, TOperation operation) override;
    void InsertControl(TControl* control) override;
    void RemoveControl(TControl* control) override;
    void Paint() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

    // The enabled, visible button whose caption marks Key as its accelerator.
    TToolButton* FindButtonFromAccel(int key) const;

private:
    friend class TToolButton;

    // Watches the keys that reach the bar's window.
    void WatchWindow();
    // Button's menu is open (null: closed); the button shows it.
    void DroppedDown(TToolButton* button);

    bool FShowCaptions = false;
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    bool FTransparent = false;
    TImageList* FImages = nullptr;
    TChangeLink FImageChangeLink;
    TToolButton* FDroppedButton = nullptr;
    QPointer<QWidget> FWatchedWindow;
};

// Whether Caption marks Key (a Qt key code of a letter or digit) with "&", in either case.
bool IsAccel(int key, const QString& caption);

} // namespace vcl

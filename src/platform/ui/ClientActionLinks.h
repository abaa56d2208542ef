#pragma once
// Action links of clients whose classes have none of their own: menu items, windowless
// controls, widget controls, speed buttons and bit buttons. The link is a component the client owns, so
// it goes with the client; freeing the action leaves the client unlinked.
//
// Linking takes the values of a custom action over (while the action is being loaded,
// only those the client has at their defaults) and makes the client's OnClick execute the
// action, until a handler set afterwards replaces that. Null unlinks.
//
// What each client shows: a menu item the caption, checked state, enabled state, group,
// hint, image, short cut and visibility; a windowless control the enabled state, hint and
// visibility; a widget control its own enabled state, hint and visibility, and the caption
// and checked state where it has them (TControlActionValues); a speed button all of these,
// Down as its checked state, and its group; a bit button its caption, its own enabled state,
// hint (its tool tip) and visibility.

#include <QString>

#include <functional>

namespace vcl {

class TBasicAction;
class TBitBtn;
class TControl;
class TCustomControl;
class TMenuItem;
class TSpeedButton;

// How a widget control reads and sets its caption and its checked state; a pair left
// empty means the control has no such value.
struct TControlActionValues {
    std::function<QString()> Caption;
    std::function<void(const QString&)> SetCaption;
    std::function<bool()> Checked;
    std::function<void(bool)> SetChecked;
};

// The client's action; null for none.
TBasicAction* MenuItemAction(const TMenuItem* item);
void SetMenuItemAction(TMenuItem* item, TBasicAction* action);
TBasicAction* ControlAction(const TControl* control);
void SetControlAction(TControl* control, TBasicAction* action);
// Values are those of the link made at the first linking.
TBasicAction* WidgetControlAction(const TCustomControl* control);
void SetWidgetControlAction(TCustomControl* control, TBasicAction* action, const TControlActionValues& values = {});
TBasicAction* SpeedButtonAction(const TSpeedButton* button);
void SetSpeedButtonAction(TSpeedButton* button, TBasicAction* action);
TBasicAction* BitBtnAction(const TBitBtn* button);
void SetBitBtnAction(TBitBtn* button, TBasicAction* action);

} // namespace vcl

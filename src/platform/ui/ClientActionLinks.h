#pragma once
// Action links of clients whose classes have none of their own: menu items, windowless
// controls and speed buttons. The link is a component the client owns, so it goes with
// the client; freeing the action leaves the client unlinked.
//
// Linking takes the values of a custom action over (while the action is being loaded,
// only those the client has at their defaults) and makes the client's OnClick execute the
// action, until a handler set afterwards replaces that. Null unlinks.
//
// What each client shows: a menu item the caption, checked state, enabled state, group,
// hint, short cut and visibility; a windowless control the enabled state, hint and
// visibility; a speed button the caption, checked state (as Down), enabled state, group
// and visibility.

namespace vcl {

class TBasicAction;
class TControl;
class TMenuItem;
class TSpeedButton;

// The client's action; null for none.
TBasicAction* MenuItemAction(const TMenuItem* item);
void SetMenuItemAction(TMenuItem* item, TBasicAction* action);
TBasicAction* ControlAction(const TControl* control);
void SetControlAction(TControl* control, TBasicAction* action);
TBasicAction* SpeedButtonAction(const TSpeedButton* button);
void SetSpeedButtonAction(TSpeedButton* button, TBasicAction* action);

} // namespace vcl

#pragma once
// Speed buttons linked to actions: the button shows the action's caption, checked state
// (as Down), enabled state, group and visibility, and clicking it executes the action.
// The link is a component the button owns, so it goes with the button; freeing the
// action leaves the button unlinked.

namespace vcl {

class TBasicAction;
class TSpeedButton;

// The button's action; null for none.
TBasicAction* SpeedButtonAction(const TSpeedButton* button);
// Links the button to Action (null unlinks it); the button takes the action's values and
// its OnClick executes the action, until a handler set afterwards replaces that.
void SetSpeedButtonAction(TSpeedButton* button, TBasicAction* action);

} // namespace vcl

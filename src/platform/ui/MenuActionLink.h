#pragma once
// Menu items linked to actions: the item shows the action's caption, checked state,
// enabled state, group, hint, short cut and visibility, and clicking it executes the
// action. The link is a component the item owns, so it goes with the item; freeing the
// action leaves the item unlinked.

namespace vcl {

class TBasicAction;
class TMenuItem;

// The item's action; null for none.
TBasicAction* MenuItemAction(const TMenuItem* item);
// Links the item to Action (null unlinks it). Linking takes the values of a custom
// action over and makes the item's OnClick execute the action, until a handler set
// afterwards replaces that.
void SetMenuItemAction(TMenuItem* item, TBasicAction* action);

} // namespace vcl

#pragma once
// Windowless controls linked to actions: the control shows the action's enabled state,
// hint and visibility, and clicking it executes the action. The link is a component the
// control owns, so it goes with the control; freeing the action leaves the control
// unlinked.

#include "platform/core/Component.h"
#include "platform/ui/ActionLink.h"

namespace vcl {

class TBasicAction;
class TControl;

class TControlActionLink : public TComponent, public TActionLink {
    VCL_CLASS(TControlActionLink, TComponent)

    explicit TControlActionLink(TControl* control);

protected:
    bool ClientHas(TActionValue value) const override;
    QVariant ClientValue(TActionValue value) const override;
    void SetClientValue(TActionValue value, const QVariant& v) override;

    TControl* Control() const { return FControl; }

private:
    TControl* FControl;
};

// The control's action; null for none.
TBasicAction* ControlAction(const TControl* control);
// Links the control to Action (null unlinks it); the control takes the action's values
// and its OnClick executes the action, until a handler set afterwards replaces that.
void SetControlAction(TControl* control, TBasicAction* action);

} // namespace vcl

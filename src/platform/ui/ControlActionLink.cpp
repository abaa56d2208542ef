/*
 * Adapts a TControl to the generic action link. ClientHas names the values the control can take,
 * and ClientValue and SetClientValue read and write them as QVariant. Finding or making the link
 * for a given control is left to the shared LinkedAction and LinkToAction templates.
 */
#include "platform/ui/ControlActionLink.h"

#include "platform/ui/ComponentActionLink.h"
#include "platform/ui/Control.h"

namespace vcl {

VCL_DEFINE_CLASS(TControlActionLink, "TControlActionLink")

TControlActionLink::TControlActionLink(TControl* control) : TComponent(control), FControl(control)
{
    OnChange = [this](TObject*) { TakeValues(false); };
}

// A value added here needs a case in both switches below; without one, reading it gives an invalid
// QVariant and writing it does nothing.
bool TControlActionLink::ClientHas(TActionValue value) const
{
    return value == TActionValue::avEnabled || value == TActionValue::avHint || value == TActionValue::avVisible;
}

QVariant TControlActionLink::ClientValue(TActionValue value) const
{
    switch (value) {
    case TActionValue::avEnabled: return FControl->Enabled();
    case TActionValue::avHint: return FControl->Hint();
    case TActionValue::avVisible: return FControl->Visible();
    default: return {};
    }
}

void TControlActionLink::SetClientValue(TActionValue value, const QVariant& v)
{
    switch (value) {
    case TActionValue::avEnabled: FControl->SetEnabled(v.toBool()); break;
    case TActionValue::avHint: FControl->SetHint(v.toString()); break;
    case TActionValue::avVisible: FControl->SetVisible(v.toBool()); break;
    default: break;
    }
}

TBasicAction* ControlAction(const TControl* control)
{
    return LinkedAction<TControlActionLink>(control);
}

void SetControlAction(TControl* control, TBasicAction* action)
{
    LinkToAction<TControlActionLink>(control, action);
}

} // namespace vcl

/*
 * Connects a client to its action and moves the action's values to the client. SetAction keeps
 * both sides in step: the link's FAction and the action's own client list. TActionLink then passes
 * values in two ways: ValueChanging takes one value before the action stores it, and TakeValues
 * copies those the client has, or only those still at their defaults. Derived links supply
 * ClientValue and SetClientValue.
 */
#include "platform/ui/ActionLink.h"

#include "platform/ui/ActnList.h"

namespace vcl {

TBasicActionLink::~TBasicActionLink()
{
    // The action holds a plain pointer to this link, which must leave its client list before the
    // link is gone.
    SetAction(nullptr);
}

void TBasicActionLink::SetAction(TBasicAction* action)
{
    if (action == FAction)
        return;
    // The old action is told while FAction still points to it; the early return above keeps a link
    // from being registered twice.
    if (FAction)
        FAction->UnRegisterChanges(this);
    FAction = action;
    if (FAction)
        FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute()
{
    return FAction && FAction->Execute();
}

bool TBasicActionLink::Update()
{
    return FAction && FAction->Update();
}

void TBasicActionLink::Change()
{
    if (OnChange)
        OnChange(FAction);
}

// ---------------------------------------------------------------------------------------

QVariant ActionValue(const TCustomAction& action, TActionValue value)
{
    switch (value) {
    case TActionValue::avCaption: return action.Caption();
    case TActionValue::avChecked: return action.Checked();
    case TActionValue::avEnabled: return action.Enabled();
    case TActionValue::avGroupIndex: return action.GroupIndex();
    case TActionValue::avHelpContext: return action.HelpContext();
    case TActionValue::avHint: return action.Hint();
    case TActionValue::avImageIndex: return action.ImageIndex();
    case TActionValue::avShortCut: return int(action.ShortCut());
    case TActionValue::avVisible: return action.Visible();
    }
    return {};
}

namespace {

// The group comes before the checked state: a button outside a group cannot stay down.
constexpr TActionValue AllValues[] = {
    TActionValue::avCaption, TActionValue::avGroupIndex, TActionValue::avChecked,
    TActionValue::avEnabled, TActionValue::avHelpContext, TActionValue::avHint,
    TActionValue::avImageIndex, TActionValue::avShortCut, TActionValue::avVisible,
};

} // namespace

TCustomAction* TActionLink::CustomAction() const
{
    return dynamic_cast<TCustomAction*>(Action());
}

bool TActionLink::IsLinked(TActionValue value) const
{
    const TCustomAction* action = CustomAction();
    // The comparison needs the action's old value, so it works only while the action has not yet
    // stored the new one. With the action still at "Open", a client showing "Open" is linked; one
    // showing "Open file" keeps its own caption.
    return action && ClientHas(value) && ClientValue(value) == ActionValue(*action, value);
}

void TActionLink::ValueChanging(TActionValue value, const QVariant& newValue)
{
    if (IsLinked(value))
        SetClientValue(value, newValue);
}

void TActionLink::TakeValues(bool checkDefaults)
{
    const TCustomAction* action = CustomAction();
    if (!action)
        return;
    for (TActionValue value : AllValues)
        if (ClientHas(value) && (!checkDefaults || ClientAtDefault(value)))
            SetClientValue(value, ActionValue(*action, value));
}

bool TActionLink::ClientAtDefault(TActionValue value) const
{
    const QVariant v = ClientValue(value);
    switch (value) {
    case TActionValue::avCaption:
    case TActionValue::avHint: return v.toString().isEmpty();
    case TActionValue::avChecked: return !v.toBool();
    case TActionValue::avEnabled:
    case TActionValue::avVisible: return v.toBool();
    case TActionValue::avGroupIndex:
    case TActionValue::avHelpContext:
    case TActionValue::avShortCut: return v.toInt() == 0;
    case TActionValue::avImageIndex: return v.toInt() == -1;
    }
    return false;
}

} // namespace vcl

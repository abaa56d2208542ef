#pragma once
// The link between a client (menu item, button, control) and its action. A client owns
// its link; the action knows the links of its clients and lets go of them when it is
// freed.
//
// TActionLink carries the values of a custom action to its client: a value the action
// is about to change reaches the client when the client still shows the action's old
// value (the value is "linked"), and on every change of the action the client takes the
// action's values over (TakeValues). With CheckDefaults only the values the client still
// has at their defaults follow: a client's own settings stay.

#include "platform/core/Events.h"
#include "platform/core/Set.h"

#include <QVariant>

namespace vcl {

class TBasicAction;
class TCustomAction;

// The values of a custom action that clients show.
enum class TActionValue { avCaption, avChecked, avEnabled, avGroupIndex, avHelpContext, avHint, avImageIndex, avShortCut, avVisible };
using TActionValues = TSet<TActionValue>;

class TBasicActionLink {
public:
    TBasicActionLink() = default;
    // Leaves the action.
    virtual ~TBasicActionLink();
    TBasicActionLink(const TBasicActionLink&) = delete;
    TBasicActionLink& operator=(const TBasicActionLink&) = delete;

    TBasicAction* Action() const { return FAction; }
    // Leaves the old action's clients and joins the new one's.
    void SetAction(TBasicAction* action);

    // The action's Execute / Update; False without an action.
    virtual bool Execute();
    virtual bool Update();

    // The action reports a change of its values (Sender is the action).
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;

    virtual void Change();

private:
    TBasicAction* FAction = nullptr;
};

class TActionLink : public TBasicActionLink {
public:
    // The values the client has.
    explicit TActionLink(TActionValues clientValues) : FClientValues(clientValues) {}

    // Whether the client's value follows the action's: the action is a custom action, the
    // client has the value and shows the action's current one.
    bool IsLinked(TActionValue value) const;
    // Called by the action before it stores NewValue: a linked client takes it.
    void ValueChanging(TActionValue value, const QVariant& newValue);
    // The client takes every value of the custom action it has, or with CheckDefaults only
    // those it still has at their defaults.
    void TakeValues(bool checkDefaults);

protected:
    bool ClientHas(TActionValue value) const { return FClientValues.Contains(value); }
    // The client's side: what it shows, how it takes a value.
    virtual QVariant ClientValue(TActionValue value) const = 0;
    virtual void SetClientValue(TActionValue value, const QVariant& v) = 0;
    // Whether the client's value is its default: an empty caption (or one equal to the
    // client's name, in the links that have a name), unchecked, enabled, group 0, help
    // context 0, no hint, image -1, no short cut, visible.
    virtual bool ClientAtDefault(TActionValue value) const;

    TCustomAction* CustomAction() const;

private:
    TActionValues FClientValues;
};

// The value of a custom action as the links pass it on.
QVariant ActionValue(const TCustomAction& action, TActionValue value);

} // namespace vcl

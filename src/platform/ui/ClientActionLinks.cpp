/*
 * Ties actions to menu items, controls and buttons through link objects that each client owns as a
 * component. A setter finds or makes the link, points it at the action, copies the action's values
 * into the client and installs an OnClick handler that executes the action; a getter finds the
 * link and returns its action. No separate table exists: the client's component list is the only
 * record, and the link's class is the search key. The link classes differ mainly in the values
 * they list and in the accessors that read and write them.
 */
#include "platform/ui/ClientActionLinks.h"

#include "platform/ui/ActionLink.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

#include <utility>

namespace vcl {

namespace {

using enum TActionValue;

// A link that is a component of its client and takes every change of the action over.
class TOwnedActionLink : public TComponent, public TActionLink {
    VCL_CLASS(TOwnedActionLink, TComponent)

    TOwnedActionLink(TComponent* client, TActionValues values) : TComponent(client), TActionLink(values)
    {
        // Once linked, later changes of the action arrive here. False takes the values over
        // without the restriction to defaults that applies while an action is loading.
        OnChange = [this](TObject*) { TakeValues(false); };
    }
};

VCL_DEFINE_CLASS(TOwnedActionLink, "TOwnedActionLink")

class TMenuItemActionLink : public TOwnedActionLink {
public:
    // The list given to the base must match the cases of both switches below: a value listed but
    // not handled would read as an invalid QVariant and be dropped when set.
    explicit TMenuItemActionLink(TMenuItem* item)
        : TOwnedActionLink(item, {avCaption, avChecked, avEnabled, avGroupIndex, avHint, avImageIndex, avShortCut, avVisible}),
          FItem(item)
    {
    }

protected:
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case avCaption: return FItem->Caption();
        case avChecked: return FItem->Checked();
        case avEnabled: return FItem->Enabled();
        case avGroupIndex: return FItem->GroupIndex();
        case avHint: return FItem->Hint();
        case avImageIndex: return FItem->ImageIndex();
        // Carried as an int, which SetClientValue converts back to TShortCut.
        case avShortCut: return int(FItem->ShortCut());
        case avVisible: return FItem->Visible();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case avCaption: FItem->SetCaption(v.toString()); break;
        case avChecked: FItem->SetChecked(v.toBool()); break;
        case avEnabled: FItem->SetEnabled(v.toBool()); break;
        case avGroupIndex: FItem->SetGroupIndex(v.toInt()); break;
        case avHint: FItem->SetHint(v.toString()); break;
        case avImageIndex: FItem->SetImageIndex(v.toInt()); break;
        case avShortCut: FItem->SetShortCut(static_cast<TShortCut>(v.toInt())); break;
        case avVisible: FItem->SetVisible(v.toBool()); break;
        default: break;
        }
    }

private:
    TMenuItem* FItem;
};

class TControlActionLink : public TOwnedActionLink {
public:
    explicit TControlActionLink(TControl* control) : TOwnedActionLink(control, {avEnabled, avHint, avVisible}), FControl(control) {}

protected:
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case avEnabled: return FControl->Enabled();
        case avHint: return FControl->Hint();
        case avVisible: return FControl->Visible();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case avEnabled: FControl->SetEnabled(v.toBool()); break;
        case avHint: FControl->SetHint(v.toString()); break;
        case avVisible: FControl->SetVisible(v.toBool()); break;
        default: break;
        }
    }

private:
    TControl* FControl;
};

// A widget control's own enabled state and visibility, whatever its parent's are.
class TWidgetControlActionLink : public TOwnedActionLink {
public:
    // The base class is constructed before FValues, so ValuesOf still sees the accessors before
    // they are moved away. The last parameter lets a derived link add values that it handles
    // itself.
    TWidgetControlActionLink(TCustomControl* control, TControlActionValues values, TActionValues more = {})
        : TOwnedActionLink(control, ValuesOf(values) + more), FControl(control), FValues(std::move(values))
    {
    }

protected:
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        // Calling an empty std::function throws, so this case and the next depend on ValuesOf
        // listing a value only when its accessors are present.
        case avCaption: return FValues.Caption();
        case avChecked: return FValues.Checked();
        case avEnabled: return FControl->Enabled();
        case avHint: return FControl->Hint();
        case avVisible: return FControl->Visible();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case avCaption: FValues.SetCaption(v.toString()); break;
        case avChecked: FValues.SetChecked(v.toBool()); break;
        case avEnabled: FControl->SetEnabled(v.toBool()); break;
        case avHint: FControl->SetHint(v.toString()); break;
        case avVisible: FControl->SetVisible(v.toBool()); break;
        default: break;
        }
    }
    bool ClientAtDefault(TActionValue value) const override
    {
        // A caption equal to the component's name counts as untouched. A control named Button1
        // that shows "Button1" therefore takes the action's caption even while the action is
        // loading.
        if (value == avCaption && FValues.Caption() == FControl->Name())
            return true;
        return TActionLink::ClientAtDefault(value);
    }

private:
    // Static because it runs while the base class is still being initialized, before this object's
    // members exist.
    static TActionValues ValuesOf(const TControlActionValues& values)
    {
        TActionValues taken{avEnabled, avHint, avVisible};
        // Both halves of a pair are needed: a control that can report its caption but not set it
        // is linked without one.
        if (values.Caption && values.SetCaption)
            taken.Include(avCaption);
        if (values.Checked && values.SetChecked)
            taken.Include(avChecked);
        return taken;
    }

    TCustomControl* FControl;
    TControlActionValues FValues;
};

// Reuses the widget link for everything but the group index, which it adds to the listed values
// and handles itself. The lambdas hold the plain button pointer, which is sound because the link
// belongs to the button and goes with it.
class TSpeedButtonActionLink : public TWidgetControlActionLink {
public:
    explicit TSpeedButtonActionLink(TSpeedButton* button)
        : TWidgetControlActionLink(button,
                                   {[button] { return button->Caption(); },
                                    [button](const QString& caption) { button->SetCaption(caption); },
                                    [button] { return button->Down(); }, [button](bool down) { button->SetDown(down); }},
                                   {avGroupIndex}),
          FButton(button)
    {
    }

protected:
    QVariant ClientValue(TActionValue value) const override
    {
        // The base switch has no case for the group, so it must be caught here before the rest is
        // passed on.
        return value == avGroupIndex ? QVariant(FButton->GroupIndex()) : TWidgetControlActionLink::ClientValue(value);
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        if (value == avGroupIndex)
            FButton->SetGroupIndex(v.toInt());
        else
            TWidgetControlActionLink::SetClientValue(value, v);
    }

private:
    TSpeedButton* FButton;
};

// A bit button's own enabled state and visibility, whatever its parent's are.
class TBitBtnActionLink : public TOwnedActionLink {
public:
    explicit TBitBtnActionLink(TBitBtn* button)
        : TOwnedActionLink(button, {avCaption, avEnabled, avHint, avVisible}), FButton(button)
    {
    }

protected:
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case avCaption: return FButton->Caption();
        // Qt sets WA_ForceDisabled when the widget itself is disabled explicitly. isEnabled()
        // would also be false under a disabled parent, and the button would then seem to differ
        // from its action.
        case avEnabled: return !FButton->testAttribute(Qt::WA_ForceDisabled);
        case avHint: return FButton->toolTip();
        case avVisible: return FButton->Visible();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case avCaption: FButton->SetCaption(v.toString()); break;
        case avEnabled: FButton->setEnabled(v.toBool()); break;
        case avHint: FButton->setToolTip(v.toString()); break;
        case avVisible: FButton->SetVisible(v.toBool()); break;
        default: break;
        }
    }

private:
    TBitBtn* FButton;
};

// Returns the first component of the client that is a Link, or null. The dynamic_cast also accepts
// classes derived from Link. The client must not be null.
template <class Link>
Link* FindActionLink(const TComponent* client)
{
    for (int i = 0; i < client->ComponentCount(); ++i)
        if (auto* link = dynamic_cast<Link*>(client->Components(i)))
            return link;
    return nullptr;
}

template <class Link>
TBasicAction* LinkedAction(const TComponent* client)
{
    const Link* link = FindActionLink<Link>(client);
    return link ? link->Action() : nullptr;
}

// Links Client to Action through its link of class Link, which MakeLink makes when it has none.
template <class Link, class Client, class MakeLink>
void LinkToAction(Client* client, TBasicAction* action, MakeLink makeLink)
{
    // An existing link is reused, so a client keeps a single link of this class however often its
    // action is changed.
    Link* link = FindActionLink<Link>(client);
    if (!action) {
        // Deleting a null link does nothing, so unlinking an unlinked client is harmless. OnClick
        // keeps its handler, which then finds no link and does nothing.
        delete link;
        return;
    }
    if (!link)
        link = makeLink();
    // The action must be set before TakeValues, which copies from the action the link holds at
    // that moment. The flag limits the copying to values at their defaults while the action is
    // loading.
    link->SetAction(action);
    link->TakeValues(action->ComponentState().Contains(TComponentStateFlag::csLoading));
    // The link is looked up at each click instead of being captured, because unlinking deletes it
    // and linking again makes another one; a captured pointer would dangle.
    client->OnClick = [client](TObject*) {
        if (Link* current = FindActionLink<Link>(client))
            current->Execute();
    };
}

// Short form for link classes whose constructor needs nothing but the client.
template <class Link, class Client>
void LinkToAction(Client* client, TBasicAction* action)
{
    LinkToAction<Link>(client, action, [client] { return new Link(client); });
}

} // namespace

TBasicAction* MenuItemAction(const TMenuItem* item)
{
    return LinkedAction<TMenuItemActionLink>(item);
}

void SetMenuItemAction(TMenuItem* item, TBasicAction* action)
{
    LinkToAction<TMenuItemActionLink>(item, action);
}

TBasicAction* ControlAction(const TControl* control)
{
    return LinkedAction<TControlActionLink>(control);
}

void SetControlAction(TControl* control, TBasicAction* action)
{
    LinkToAction<TControlActionLink>(control, action);
}

// A speed button's link derives from the widget link, so this call finds it as well and returns
// the same action as SpeedButtonAction.
TBasicAction* WidgetControlAction(const TCustomControl* control)
{
    return LinkedAction<TWidgetControlActionLink>(control);
}

void SetWidgetControlAction(TCustomControl* control, TBasicAction* action, const TControlActionValues& values)
{
    // Capturing the values by reference is enough: the factory runs, if at all, before this call
    // returns, and the link keeps its own copy.
    LinkToAction<TWidgetControlActionLink>(control, action,
                                           [control, &values] { return new TWidgetControlActionLink(control, values); });
}

TBasicAction* SpeedButtonAction(const TSpeedButton* button)
{
    return LinkedAction<TSpeedButtonActionLink>(button);
}

void SetSpeedButtonAction(TSpeedButton* button, TBasicAction* action)
{
    LinkToAction<TSpeedButtonActionLink>(button, action);
}

TBasicAction* BitBtnAction(const TBitBtn* button)
{
    return LinkedAction<TBitBtnActionLink>(button);
}

void SetBitBtnAction(TBitBtn* button, TBasicAction* action)
{
    LinkToAction<TBitBtnActionLink>(button, action);
}

} // namespace vcl

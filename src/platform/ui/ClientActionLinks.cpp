#include "platform/ui/ClientActionLinks.h"

#include "platform/ui/ActionLink.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Control.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

namespace vcl {

namespace {

using enum TActionValue;

// A link that is a component of its client and takes every change of the action over.
class TOwnedActionLink : public TComponent, public TActionLink {
    VCL_CLASS(TOwnedActionLink, TComponent)

    TOwnedActionLink(TComponent* client, TActionValues values) : TComponent(client), TActionLink(values)
    {
        OnChange = [this](TObject*) { TakeValues(false); };
    }
};

VCL_DEFINE_CLASS(TOwnedActionLink, "TOwnedActionLink")

class TMenuItemActionLink : public TOwnedActionLink {
public:
    explicit TMenuItemActionLink(TMenuItem* item)
        : TOwnedActionLink(item, {avCaption, avChecked, avEnabled, avGroupIndex, avHint, avShortCut, avVisible}), FItem(item)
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

class TSpeedButtonActionLink : public TOwnedActionLink {
public:
    explicit TSpeedButtonActionLink(TSpeedButton* button)
        : TOwnedActionLink(button, {avCaption, avChecked, avEnabled, avGroupIndex, avVisible}), FButton(button)
    {
    }

protected:
    // Enabled and Visible are the button's own settings, whatever its parent's are.
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case avCaption: return FButton->Caption();
        case avChecked: return FButton->Down();
        case avEnabled: return !FButton->testAttribute(Qt::WA_ForceDisabled);
        case avGroupIndex: return FButton->GroupIndex();
        case avVisible: return !FButton->isHidden();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case avCaption: FButton->SetCaption(v.toString()); break;
        case avChecked: FButton->SetDown(v.toBool()); break;
        case avEnabled: FButton->setEnabled(v.toBool()); break;
        case avGroupIndex: FButton->SetGroupIndex(v.toInt()); break;
        case avVisible: FButton->setVisible(v.toBool()); break;
        default: break;
        }
    }
    bool ClientAtDefault(TActionValue value) const override
    {
        if (value == avCaption && FButton->Caption() == FButton->Name())
            return true;
        return TActionLink::ClientAtDefault(value);
    }

private:
    TSpeedButton* FButton;
};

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

template <class Link, class Client>
void LinkToAction(Client* client, TBasicAction* action)
{
    Link* link = FindActionLink<Link>(client);
    if (!action) {
        delete link;
        return;
    }
    if (!link)
        link = new Link(client);
    link->SetAction(action);
    link->TakeValues(action->ComponentState().Contains(TComponentStateFlag::csLoading));
    client->OnClick = [client](TObject*) {
        if (Link* current = FindActionLink<Link>(client))
            current->Execute();
    };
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

TBasicAction* SpeedButtonAction(const TSpeedButton* button)
{
    return LinkedAction<TSpeedButtonActionLink>(button);
}

void SetSpeedButtonAction(TSpeedButton* button, TBasicAction* action)
{
    LinkToAction<TSpeedButtonActionLink>(button, action);
}

} // namespace vcl

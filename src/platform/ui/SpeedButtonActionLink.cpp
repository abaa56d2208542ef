/*
 * Links a speed button to an action through a component that the button owns. When the action link
 * reports a change, TakeValues runs, and the overrides tell the base class which values the button
 * has and how to read and write them. The two functions at the end look up or set the link through
 * shared templates, so the button's own class needs no knowledge of actions.
 */
#include "platform/ui/SpeedButtonActionLink.h"

#include "platform/ui/ComponentActionLink.h"
#include "platform/ui/SpeedButton.h"

namespace vcl {

namespace {

class TSpeedButtonActionLink : public TComponent, public TActionLink {
    VCL_CLASS(TSpeedButtonActionLink, TComponent)

    explicit TSpeedButtonActionLink(TSpeedButton* button) : TComponent(button), FButton(button)
    {
        // The handler captures the link itself, which also holds the OnChange member, so the two
        // live equally long.
        OnChange = [this](TObject*) { TakeValues(false); };
    }

protected:
    bool ClientHas(TActionValue value) const override
    {
        // Must list the same values as the two switches below: one missing there would read as an
        // empty QVariant and be dropped on writing.
        switch (value) {
        case TActionValue::avCaption:
        case TActionValue::avChecked:
        case TActionValue::avEnabled:
        case TActionValue::avGroupIndex:
        case TActionValue::avVisible: return true;
        default: return false;
        }
    }
    // Enabled and Visible are the button's own settings, whatever its parent's are.
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case TActionValue::avCaption: return FButton->Caption();
        case TActionValue::avChecked: return FButton->Down();
        // Under a disabled parent isEnabled() would be false even for a button never disabled
        // itself; this attribute marks only an explicit disabling.
        case TActionValue::avEnabled: return !FButton->testAttribute(Qt::WA_ForceDisabled);
        case TActionValue::avGroupIndex: return FButton->GroupIndex();
        case TActionValue::avVisible: return !FButton->isHidden();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case TActionValue::avCaption: FButton->SetCaption(v.toString()); break;
        // SetDown ignores true while the button has no group, so a checked value takes effect only
        // once GroupIndex is nonzero.
        case TActionValue::avChecked: FButton->SetDown(v.toBool()); break;
        case TActionValue::avEnabled: FButton->setEnabled(v.toBool()); break;
        case TActionValue::avGroupIndex: FButton->SetGroupIndex(v.toInt()); break;
        case TActionValue::avVisible: FButton->setVisible(v.toBool()); break;
        default: break;
        }
    }
    bool ClientAtDefault(TActionValue value) const override
    {
        // A caption equal to the component's name counts as not set by the user of the button,
        // besides whatever the base class accepts.
        if (value == TActionValue::avCaption && FButton->Caption() == FButton->Name())
            return true;
        return TActionLink::ClientAtDefault(value);
    }

private:
    // Not owned: the button is the owner of this link.
    TSpeedButton* FButton;
};

VCL_DEFINE_CLASS(TSpeedButtonActionLink, "TSpeedButtonActionLink")

} // namespace

TBasicAction* SpeedButtonAction(const TSpeedButton* button)
{
    return LinkedAction<TSpeedButtonActionLink>(button);
}

void SetSpeedButtonAction(TSpeedButton* button, TBasicAction* action)
{
    LinkToAction<TSpeedButtonActionLink>(button, action);
}

} // namespace vcl

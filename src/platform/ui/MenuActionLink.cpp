#include "platform/ui/MenuActionLink.h"

#include "platform/ui/ComponentActionLink.h"
#include "platform/ui/Menus.h"

namespace vcl {

namespace {

class TMenuItemActionLink : public TComponent, public TActionLink {
    VCL_CLASS(TMenuItemActionLink, TComponent)

    explicit TMenuItemActionLink(TMenuItem* item) : TComponent(item), FItem(item)
    {
        OnChange = [this](TObject*) { TakeValues(false); };
    }

protected:
    bool ClientHas(TActionValue value) const override
    {
        return value != TActionValue::avHelpContext && value != TActionValue::avImageIndex;
    }
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case TActionValue::avCaption: return FItem->Caption();
        case TActionValue::avChecked: return FItem->Checked();
        case TActionValue::avEnabled: return FItem->Enabled();
        case TActionValue::avGroupIndex: return FItem->GroupIndex();
        case TActionValue::avHint: return FItem->Hint();
        case TActionValue::avShortCut: return int(FItem->ShortCut());
        case TActionValue::avVisible: return FItem->Visible();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case TActionValue::avCaption: FItem->SetCaption(v.toString()); break;
        case TActionValue::avChecked: FItem->SetChecked(v.toBool()); break;
        case TActionValue::avEnabled: FItem->SetEnabled(v.toBool()); break;
        case TActionValue::avGroupIndex: FItem->SetGroupIndex(v.toInt()); break;
        case TActionValue::avHint: FItem->SetHint(v.toString()); break;
        case TActionValue::avShortCut: FItem->SetShortCut(static_cast<TShortCut>(v.toInt())); break;
        case TActionValue::avVisible: FItem->SetVisible(v.toBool()); break;
        default: break;
        }
    }

private:
    TMenuItem* FItem;
};

VCL_DEFINE_CLASS(TMenuItemActionLink, "TMenuItemActionLink")

} // namespace

TBasicAction* MenuItemAction(const TMenuItem* item)
{
    return LinkedAction<TMenuItemActionLink>(item);
}

void SetMenuItemAction(TMenuItem* item, TBasicAction* action)
{
    LinkToAction<TMenuItemActionLink>(item, action);
}

} // namespace vcl

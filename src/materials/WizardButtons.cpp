#include "materials/WizardButtons.h"

#include "controls/ResourceImages.h"
#include "controls/UBitmapButton.h"

#include "imaging/UImagePack.h"

namespace {

struct TStrip {
    const char* ResName;
    int Columns;
    // The cells of the looks.
    int Up;
    int Hot;
    int Down;
    int Disabled;
};

TStrip StripOf(TWizardButton button)
{
    switch (button) {
    case TWizardButton::wbNext: return {"BTNWIZARDNEXTPREVDONE", 12, 0, 1, 2, 3};
    case TWizardButton::wbPrev: return {"BTNWIZARDNEXTPREVDONE", 12, 4, 5, 6, 7};
    case TWizardButton::wbDone: return {"BTNWIZARDNEXTPREVDONE", 12, 8, 9, 10, 11};
    case TWizardButton::wbLabelWizard: return {"BTNWIZARDOROSOROI", 4, 0, 0, 0, 1};
    case TWizardButton::wbSheetWizard: return {"BTNWIZARDOROSOROI", 4, 2, 2, 2, 3};
    case TWizardButton::wbOther: return {"BTNWIZARDOTHER", 3, 0, 1, 2, 0};
    case TWizardButton::wbTab: return {"BTNWIZARDTAB", 3, 0, 1, 2, 0};
    case TWizardButton::wbCurrentTab: return {"BTNWIZARDTAB2", 2, 0, 1, 0, 0};
    case TWizardButton::wbCancel: return {"BTNWIZARDCANCEL", 3, 0, 1, 2, 0};
    }
    return {"BTNWIZARDOTHER", 3, 0, 1, 2, 0};
}

} // namespace

TImagePack* WizardButtonPack(vcl::TComponent* owner, TWizardButton button)
{
    const TStrip strip = StripOf(button);
    const QString name = QStringLiteral("mip") + QLatin1String(strip.ResName);
    if (auto* pack = dynamic_cast<TImagePack*>(owner->FindComponent(name)))
        return pack;
    return AddResourceImagePack(owner, name, QLatin1String(strip.ResName), strip.Columns);
}

void SetWizardButtonImages(TBitmapButton& control, TWizardButton button)
{
    const TStrip strip = StripOf(button);
    control.SetImagePack(WizardButtonPack(control.Owner(), button));
    TButtonIndex& index = *control.ImageIndex();
    index.SetUp(strip.Up);
    index.SetHot(strip.Hot);
    index.SetDown(strip.Down);
    index.SetPush(strip.Down);
    index.SetDisable(strip.Disabled);
}

TBitmapButton* AddWizardButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                               TWizardButton button, const QString& caption, vcl::TBasicAction* action)
{
    auto* control = new TBitmapButton(owner);
    control->SetName(name);
    control->setParent(parent);
    control->SetAutoSize(false);
    control->setGeometry(bounds);
    control->SetFlat(true);
    SetWizardButtonImages(*control, button);
    if (action)
        control->SetAction(action);
    else
        control->SetCaption(caption);
    return control;
}

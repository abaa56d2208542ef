#include "document/ULOWizardText.h"

const vcl::TClassInfo& TLOWizardText::StaticClassInfo()
{
    using T = TLOWizardText;
    static const vcl::TClassInfo info(std::in_place_type<TLOWizardText>, QStringLiteral("TLOWizardText"),
                                      [](auto& p) {
                                          p.Boolean(
                                               QStringLiteral("wizInputEnable"),
                                               [](const T& o) { return o.FwizInputEnable; }, &T::SetwizInputEnable)
                                              .Stored(true);
                                          p.String(
                                              QStringLiteral("wizInputCaption"),
                                              [](const T& o) { return o.FwizInputCaption; }, &T::SetwizInputCaption);
                                      });
    return info;
}

bool TLOWizardText::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOWizardInput>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLOWizardText::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    if (auto* target = dynamic_cast<TLOWizardText*>(dest)) {
        target->FwizInputEnable = FwizInputEnable;
        target->FwizInputCaption = FwizInputCaption;
    }
}

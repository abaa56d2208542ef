/*
 * Sets up a wizard text's class record, interface lookup and copying, in each case adding the
 * wizard-input part to the inherited one.
 */
#include "document/objects/ULOWizardText.h"

const vcl::TClassInfo& TLOWizardText::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLOWizardText>, QStringLiteral("TLOWizardText"),
                                      [](auto& p) { PublishWizardInput(p); });
    return info;
}

bool TLOWizardText::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IDOWizardInput>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TLOWizardText::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    // A destination of another class still receives the inherited part.
    if (auto* target = dynamic_cast<TLOWizardText*>(dest))
        target->AssignWizardInput(*this);
}

#include "document/ULODate.h"
#include "document/ULOWizardText.h"

#include "platform/core/ClassRegistry.h"

void RegisterDateAndWizardTextClasses()
{
    const vcl::TClassInfo& wizardText = TLOWizardText::StaticClassInfo();
    // The date object goes in before the older name changes hands: registering it later
    // would enter its ancestor under the older name again.
    vcl::RegisterClasses({&TLODate::StaticClassInfo(), &wizardText});
    if (vcl::GetClass(QStringLiteral("TLOText")) != &wizardText) {
        vcl::UnRegisterClass(TLOText::StaticClassInfo());
        vcl::RegisterClassAlias(wizardText, QStringLiteral("TLOText"));
    }
}

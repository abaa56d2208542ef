#include "document/ULODate.h"
#include "document/ULOWizardText.h"

#include "platform/core/ClassRegistry.h"

void RegisterDateAndWizardTextClasses()
{
    const vcl::TClassInfo& wizardText = TLOWizardText::StaticClassInfo();
    vcl::RegisterClasses({&TLODate::StaticClassInfo(), &wizardText});
    // Registering them entered their ancestor too; the stored name belongs to the wizard text.
    if (vcl::GetClass(QStringLiteral("TLOText")) != &wizardText) {
        vcl::UnRegisterClass(TLOText::StaticClassInfo());
        vcl::RegisterClassAlias(wizardText, QStringLiteral("TLOText"));
    }
}

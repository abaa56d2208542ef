#include "document/ULOAlphaMask.h"
#include "document/ULOImage.h"

#include "platform/core/ClassRegistry.h"

void RegisterImageObjectClasses()
{
    const vcl::TClassInfo& wizardImage = TLOWizardImage::StaticClassInfo();
    vcl::RegisterClasses({&wizardImage, &TLOAlphaMask::StaticClassInfo()});
    // Registering the wizard image entered its ancestor too; the stored name belongs to
    // the wizard image.
    if (vcl::GetClass(QStringLiteral("TLOImage")) != &wizardImage) {
        vcl::UnRegisterClass(TLOImage::StaticClassInfo());
        vcl::RegisterClassAlias(wizardImage, QStringLiteral("TLOImage"));
    }
}

#include "document/ULOAlphaMask.h"
#include "document/ULOImage.h"

#include "platform/core/ClassRegistry.h"

void RegisterImageObjectClasses()
{
    vcl::RegisterClasses({&TLOWizardImage::StaticClassInfo(), &TLOAlphaMask::StaticClassInfo()});
    vcl::RegisterClassAlias(TLOWizardImage::StaticClassInfo(), QStringLiteral("TLOImage"));
}

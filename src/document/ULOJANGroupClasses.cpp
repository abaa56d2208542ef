#include "document/ULOJANGroupClasses.h"

#include "document/ULOGroup.h"
#include "document/ULOJANCode.h"

#include "platform/core/ClassRegistry.h"

void RegisterJANCodeAndGroupClasses()
{
    vcl::RegisterClasses({&TLOJANCode::StaticClassInfo(), &TDOGroup::StaticClassInfo()});
}

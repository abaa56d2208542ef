#include "document/ULOShapes.h"

#include "document/ULODecoLine.h"
#include "document/ULOLine.h"
#include "document/ULORect.h"

#include "platform/core/ClassRegistry.h"

void RegisterShapeObjectClasses()
{
    vcl::RegisterClasses({&TLORect::StaticClassInfo(), &TLOCircle::StaticClassInfo(), &TLOLine::StaticClassInfo(),
                          &TLOCurve::StaticClassInfo(), &TLODecoLine::StaticClassInfo()});
}

#include "document/ULOCreator.h"

#include "document/ULOAlphaMask.h"
#include "document/ULOArrangedImage.h"
#include "document/ULOBackImage.h"
#include "document/ULODate.h"
#include "document/ULODecoLine.h"
#include "document/ULODecoString.h"
#include "document/ULOGroup.h"
#include "document/ULOImage.h"
#include "document/ULOJANCode.h"
#include "document/ULOLine.h"
#include "document/ULOOLE.h"
#include "document/ULORect.h"
#include "document/ULOWizardText.h"

#include "platform/core/ClassRegistry.h"

namespace {

// The newer class takes the place of its ancestor: registering it entered the ancestor
// too, whose stored name now resolves to the newer class and whose own entry goes.
void TakeOverName(const vcl::TClassInfo& newer, const vcl::TClassInfo& older)
{
    vcl::RegisterClass(newer);
    if (vcl::GetClass(older.ClassName()) == &newer)
        return;
    vcl::UnRegisterClass(older);
    vcl::RegisterClassAlias(newer, older.ClassName());
}

} // namespace

void RegisterLayoutObjectClasses()
{
    vcl::RegisterClasses({&TLOLine::StaticClassInfo(), &TLOAlphaMask::StaticClassInfo(),
                          &TLODecoLine::StaticClassInfo(), &TLOJANCode::StaticClassInfo(),
                          &TLOCurve::StaticClassInfo(), &TLOCircle::StaticClassInfo(), &TLOImage::StaticClassInfo(),
                          &TLODate::StaticClassInfo(), &TLOBackImage::StaticClassInfo(),
                          &TLODecoString::StaticClassInfo(), &TLOText::StaticClassInfo(),
                          &TDOGroup::StaticClassInfo(), &TLOOLE::StaticClassInfo(),
                          &TLOArrangedImage::StaticClassInfo()});
    TakeOverName(TLOBackImage2004::StaticClassInfo(), TLOBackImage::StaticClassInfo());
    TakeOverName(TLOWizardText::StaticClassInfo(), TLOText::StaticClassInfo());
    TakeOverName(TLOWizardImage::StaticClassInfo(), TLOImage::StaticClassInfo());
}

void RegisterLOCreator()
{
    RegisterLayoutObjectClasses();
    DesignerList->RegisterDesigner(new TLOCreator());
}

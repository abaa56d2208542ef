/*
 * Enters the layout object classes in the class registry and puts the creator into DesignerList.
 * The plain classes are registered first; TakeOverName then redirects three ancestor names to
 * their newer classes. RegisterLOCreator does this before adding the TLOCreator, which looks up
 * classes by name in that registry.
 */
#include "document/creator/ULOCreator.h"

#include "document/objects/ULOAlphaMask.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOField.h"
#include "document/objects/ULODecoLine.h"
#include "document/objects/ULODecoString.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOJANCode.h"
#include "document/objects/ULOLine.h"
#include "document/objects/ULOOLE.h"
#include "document/objects/ULORect.h"
#include "document/objects/ULOWizardText.h"

#include "platform/core/ClassRegistry.h"

namespace {

// The newer class takes the place of its ancestor: registering it entered the ancestor
// too, whose stored name now resolves to the newer class and whose own entry goes.
void TakeOverName(const vcl::TClassInfo& newer, const vcl::TClassInfo& older)
{
    vcl::RegisterClass(newer);
    // The old name already resolves to the newer class, so nothing is left to take over.
    if (vcl::GetClass(older.ClassName()) == &newer)
        return;
    // The ancestor's own entry goes before the alias is made, so the name has one meaning:
    // "TLOText" then yields TLOWizardText.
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
    // These follow the list above, which enters the ancestors whose names are being redirected.
    TakeOverName(TLOBackImage2004::StaticClassInfo(), TLOBackImage::StaticClassInfo());
    TakeOverName(TLOWizardText::StaticClassInfo(), TLOText::StaticClassInfo());
    TakeOverName(TLOWizardImage::StaticClassInfo(), TLOImage::StaticClassInfo());
}

void RegisterLOCreator()
{
    RegisterLayoutObjectClasses();
    // Each call hands over another creator, so unlike the class registration this is meant to run
    // once.
    DesignerList->RegisterDesigner(new TLOCreator());
}

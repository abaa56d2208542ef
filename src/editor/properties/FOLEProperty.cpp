#include "editor/properties/FOLEProperty.h"

#include "document/objects/ULOOLE.h"

VCL_DEFINE_CLASS(TDOOLEEditor, "TDOOLEEditor")

bool TDOOLEEditor::EditObject(TDrawObject* obj, bool&)
{
    auto* ole = dynamic_cast<TLOOLE*>(obj);
    if (!ole)
        return false;
    ole->EditObject();
    return true;
}

void RegisterOLEEditor()
{
    DesignerList->RegisterDesigner(new TDOOLEEditor());
}

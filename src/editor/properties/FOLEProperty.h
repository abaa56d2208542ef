#pragma once
// TDOOLEEditor: the designer of embedded objects. It has no dialog and records no undo
// step: it hands the object to its own editing, and the edit counts as cancelled.

#include "document/draw/UDesigner.h"

class TDOOLEEditor : public TDODesigner {
    VCL_CLASS(TDOOLEEditor, TDODesigner)

    bool EditObject(TDrawObject* obj, bool& canceled) override;
};

// Registers the one TDOOLEEditor with DesignerList.
void RegisterOLEEditor();

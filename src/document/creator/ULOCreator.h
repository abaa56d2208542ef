#pragma once
// The object creator: makes new layout objects by kind name (the tool buttons, menus
// and paste commands of the editor), prepares them for their kind, lets the property
// dialog run first where the kind needs it and inserts them on the draw site with one
// undo step, or starts the drag that places them. The same unit enters every layout
// object class in the class registry, with the older stored names resolving to their
// newer classes.

#include "document/draw/UDesigner.h"

#include <functional>

class TDrawObject;
class TDrawSite;

// Knows every built-in kind; registered once, so designers registered later are asked first.
class TLOCreator : public TDODesigner {
    VCL_CLASS(TLOCreator, TDODesigner)

    using TDODesigner::TDODesigner;

    // A new object from the designer registry, prepared for the kind and inserted
    // (InsertNewObject); false when no designer made one. A failure while preparing
    // frees the object and passes on.
    bool CreateObject(TDrawSite* site, const QString& kindName) override;
    // The class of the kind (compared exactly), else the draw-object class registered
    // under the name; without owner. Null for an unknown name.
    TDrawObject* NewObject(const QString& kindName) override;
};

// Called with every object InsertNewObject inserts, before it goes on the site; the
// layout editor installs it while it is open.
using TNewObjectHook = std::function<void(TDrawObject* obj)>;
extern TNewObjectHook NewObjectHook;

// Makes the site the object's owner and inserts it: with DialogFirst after its property
// dialog (a cancelled or unhandled dialog frees the object and answers false); with
// PlaceByDrag hidden, waiting for the placement drag that positions and records it;
// otherwise fitted into the site, recorded as "追加" and selected alone.
bool InsertNewObject(TDrawSite* site, TDrawObject* obj, bool dialogFirst, bool placeByDrag);

// Enters every layout object class in the class registry; "TLOBackImage", "TLOText"
// and "TLOImage" resolve to TLOBackImage2004, TLOWizardText and TLOWizardImage. Again
// and again without harm.
void RegisterLayoutObjectClasses();
// RegisterLayoutObjectClasses, then one TLOCreator in DesignerList.
void RegisterLOCreator();

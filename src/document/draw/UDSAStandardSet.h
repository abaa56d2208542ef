#pragma once
// The standard set of draw-site commands (category "オブジェクト") with their captions,
// hints and short cuts, as an editor form puts them into its action list. The form
// gives the undo-group captions (ActionString) of the commands that record.

#include "document/draw/UDSAEdit.h"

namespace vcl {
class TCustomActionList;
}

struct TStandardDSASet {
    TDSABringToFront* BringToFront;
    TDSASendToBack* SendToBack;
    TDSACopy* Copy;
    TDSACut* Cut;
    TDSAClear* Clear;
    TDSAPaste* Paste;
    TDSASelectAll* SelectAll;
    TDSALock* Lock;
    TDSAUnlock* Unlock;
    TDSAUndo* Undo;
    TDSARedo* Redo;
    TDSADoPrint* PrintOn;
    TDSADontPrint* PrintOff;
    TDSAVertText* VertText;
    TDSAHorzText* HorzText;
    TDSAEditProperty* EditProperty;
    TDSAOffsetAngle* TurnRight90;
    TDSAOffsetAngle* Turn180;
    TDSAOffsetAngle* TurnLeft90;
};

// Creates the commands, owned by Owner, in List in the order above.
TStandardDSASet CreateStandardDSASet(vcl::TComponent* owner, vcl::TCustomActionList* list);

// Registers the draw-site command classes for component streams.
void RegisterDrawSiteActionClasses();

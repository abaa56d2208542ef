#pragma once
// TDOTextGhostDesigner: the handles of a straight (unbent) object with a rectangle,
// in practice a text: the eight rectangle handles, and a bulge handle in the middle
// when the object can be bent (IDOCurve). Its ghosts come from the curve and
// rectangle designers; once the object is bent, the curve designer's handles take over.

#include "document/draw/UDesigner.h"

class TDOTextGhostDesigner : public TDODesigner {
public:
    // On a draw site, for objects that answer IDOBounds and are not bulged.
    bool CreatePivots(TDrawObject* obj) override;
};

// Whether the object answers IDOCurve with a bulge that is not 0.
bool IsBulged(TDrawObject* obj);

// Registers the text designer, after the curve designer.
void RegisterTextGhostDesigner();

#pragma once
// TRotateGhost: turns an object that answers IDORotate about the centre of its
// enclosing bounds by the angle the pointer sweeps round that centre; with Shift the
// angle snaps to a multiple of 45 degrees.

#include "document/draw/UUniversalGhost.h"

class TRotateGhost : public TUniversalGhost {
public:
    // Caption "回転".
    TRotateGhost(TDrawObject* obj, int pivotIndex);

    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;
};

// A multiple of 45 degrees: 22 past one rounds down, 23 up (symmetrically below 0).
int SnapAngleTo45(int angle);

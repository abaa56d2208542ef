#pragma once
// TLineGhost: drags one end point of an object that answers IDOLine (pivot index 0
// the start point, 1 the end point); with Shift the line becomes horizontal or vertical.
// TLineCreateGhost: draws a new line from the press point. The object creator puts
// the line on the site hidden and asks for this ghost (pivot index -2), so the next
// press on the site starts it; the line becomes visible, selected and one undo step
// "追加" once it is placed, and is freed with the ghost otherwise.
// TDOLineGhostDesigner: the handles and ghosts of every object that answers IDOLine.

#include "document/draw/UDesigner.h"
#include "document/draw/UUniversalGhost.h"

class TLineGhost : public TUniversalGhost {
public:
    // Caption "移動・サイズ変更".
    TLineGhost(TDrawObject* obj, int pivotIndex);

    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;
};

// Draws a new line: placed (shown, selected, recorded as added) by the drag's write-back,
// freed with the ghost when it never was.
class TLineCreateGhost : public TCreateGhostOf<TLineGhost> {
public:
    using TCreateGhostOf<TLineGhost>::TCreateGhostOf;

    // The end point follows the pointer; the site is deselected; both points of the line
    // and of the work copy go to the snapped press point; no change step is recorded.
    void BeginDrag(const vcl::TPoint& startPoint) override;
};

class TDOLineGhostDesigner : public TDODesigner {
public:
    // On a draw site, handles 0 and 1 on the start and end point.
    bool CreatePivots(TDrawObject* obj) override;
    // -2 a create ghost, -1 a move ghost, 0 and 1 a line ghost, other indexes none.
    bool CreateGhost(TDrawObject* obj, int pivotIndex) override;
};

// Registers the line designer, the first of the editing framework's designers.
void RegisterLineGhostDesigner();

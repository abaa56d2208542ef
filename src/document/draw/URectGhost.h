#pragma once
// TRectGhost: resizes an object that answers IDOBounds by one of its eight handles
// (0 top-left, 1 left, 2 bottom-left, 3 top, 4 bottom, 5 top-right, 6 right,
// 7 bottom-right). A turned object is resized in its own unturned frame. The aspect
// ratio is kept when the object asks for it, Shift inverting that; the rectangle
// stays at least 20 x 20 unless Ctrl is held; it snaps and keeps inside the site.
// TRectCreateGhost: draws a new object by its bottom-right corner from the press
// point. The object creator puts the object on the site hidden and asks for this
// ghost (pivot index -2); the object becomes visible, selected and one undo step
// "追加" once it is placed, and is freed with the ghost otherwise.
// TDORectGhostDesigner: the handles and ghosts of every object that answers IDOBounds;
// objects that can be turned get two round rotate handles in place of 2 and 5.

#include "document/draw/UDesigner.h"
#include "document/draw/UPivot.h"
#include "document/draw/UUniversalGhost.h"

#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

class IDOBounds;

// The screen cursor of the rotate handles.
inline constexpr vcl::TCursor RotateCursor = 3;

// The pivot index of a rotate handle.
inline constexpr int RotatePivotIndex = 8;

// P turned by Angle degrees about Centre (clockwise on the page), rounded half away from zero.
vcl::TPoint TurnPoint(const vcl::TPoint& p, int angle, const vcl::TPoint& centre);

// A round handle of 6 pixels filled with Color in a white frame; the plain handle
// look for an immovable object.
class TRoundPivot : public TPivot {
public:
    TRoundPivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex, vcl::TColor color);

    // Painted normally and erased by repainting, never by inversion.
    bool CanDrag() override { return false; }

protected:
    void Paint() override;

private:
    vcl::TColor FColor;
};

// The green handle that turns an object.
class TRotatePivot : public TRoundPivot {
public:
    TRotatePivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex);
};

// The handle positions round an object's rectangle, turned with its angle when the
// object answers IDORotate, and the placing of the rectangle handles on its site.
class TRectPivots {
public:
    TRectPivots(TDrawObject* obj, IDOBounds& bounds);

    const vcl::TRect& Rect() const { return FRect; }
    bool Turnable() const { return FTurnable; }
    // Handles 2 and 5: rotate handles when the object can be turned, else square ones.
    void PlaceCornerPivots();
    // The square handles 0, 1, 3, 4, 6 and 7.
    void PlaceSizePivots();

private:
    TDrawObject* FObj;
    vcl::TRect FRect;
    bool FTurnable;
    vcl::TPoint FPositions[8];
};

class TRectGhost : public TUniversalGhost {
public:
    // Caption "サイズ変更"; WorkRect is the object's rectangle.
    TRectGhost(TDrawObject* obj, int pivotIndex);

    // The resized rectangle in the object's unturned frame, not normalised.
    const vcl::TRect& WorkRect() const { return FWorkRect; }
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }

    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;

    // The object's unturned rectangle; empty without IDOBounds.
    vcl::TRect GetObjectRect();
    // The object's KeepAspect, inverted by Shift; false for a rectangle without width or height.
    bool KeepAspectFor(vcl::TShiftState shift);

protected:
    void SetWorkRect(const vcl::TRect& r) { FWorkRect = r; }

private:
    // The offset that brings the handle's (turned) position onto a snap target.
    void SnapHandle(const vcl::TRect& r, vcl::TPoint& offset);
    void SetMinimumSize(vcl::TShiftState shift, const vcl::TRect& r);
    // Moves the handle's sides of WorkRect by the offset, widening the free axis when
    // the aspect is kept.
    void MoveHandleSides(const vcl::TRect& r, const vcl::TPoint& offset, bool keepAspect);
    // R fitted into WorkRect with its aspect, anchored on the side or corner opposite the handle.
    void FitAspect(const vcl::TRect& r);
    void ApplyMinimumSize();
    void ApplyToWorkCopy(const vcl::TRect& r);

    vcl::TRect FWorkRect;
    int FMinWidth = 0;
    int FMinHeight = 0;
};

class TRectCreateGhost : public TCreateGhostOf<TRectGhost> {
public:
    using TCreateGhostOf<TRectGhost>::TCreateGhostOf;

    // Handle 7 follows the pointer; the site is deselected; the object becomes 1 x 1
    // at the press point; no change step is recorded.
    void BeginDrag(const vcl::TPoint& startPoint) override;
};

class TDORectGhostDesigner : public TDODesigner {
public:
    // On a draw site, the eight handles round the object's rectangle.
    bool CreatePivots(TDrawObject* obj) override;
    // -2 a create ghost, -1 a move ghost, 0 to 7 a rectangle ghost, 8 a rotate ghost,
    // other indexes none.
    bool CreateGhost(TDrawObject* obj, int pivotIndex) override;
};

// Installs the program's cursor resource "Rotate" as screen cursor RotateCursor (while
// there is a screen), then registers the rectangle designer, after the line designer.
void RegisterRectGhostDesigner();

#pragma once
// TMoveGhost: the ghost of a drag on an object's body, and of each object of a drag of
// several selected objects (all follow the same pointer offset). Besides plain moving
// it offers the move modes of round labels, chosen by MoveSettings and the modifiers:
// in circle mode the object travels on the circle round the centre of the site's
// logical area or along its diameter, optionally in angle steps and turning as it
// goes; in free mode it may be held to horizontal or vertical moves, or turn by the
// angle its centre travels round the centre. It snaps, keeps its centre inside the
// site, and with Ctrl at the release drops a copy instead of moving the object.
//
// TSimpleMoveGhost: plain moving only, and never a copy (the face object, clip objects).

#include "document/draw/UUniversalGhost.h"

#include <memory>

// The move options every move ghost starts from; the layout editor's move commands set them.
struct TMoveSettings {
    // Circle mode: the object moves on the circle round the centre, or along its diameter.
    bool CircumMove = false;
    // Free mode: only horizontal or vertical moves.
    bool Parallel = false;
    // Free mode: the object turns by the angle its centre travels round the centre.
    bool RotateMove = false;
    // Circle mode: the object also turns as it travels.
    bool CircumRotate = false;
    // Circle mode: the angular position moves in steps of PhaseAngle degrees.
    bool CircumPhased = false;
    int PhaseAngle = 30;
};

extern TMoveSettings MoveSettings;

class TMoveGhost : public TUniversalGhost {
public:
    // Caption "移動"; the settings are copied from MoveSettings, so later changes do not
    // reach a running drag.
    TMoveGhost(TDrawObject* obj, int pivotIndex);

    const TMoveSettings& Settings() const { return FSettings; }

    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;
    // Nothing when the enclosing bounds' top-left did not move; with Ctrl a copy is
    // dropped (CommitCopy), else the object is moved as one undo step.
    void EndDrag(vcl::TShiftState shift) override;
    // In circle mode (as the current modifiers make it) the circle the object travels on
    // and the radius towards it, dashed; then the work copy's outline.
    void Draw() override;

    // The ghost's settings changed by the modifiers: Alt alone switches every mode off,
    // Shift with Alt toggles circle mode, Shift alone toggles the steps in circle mode
    // and the axis constraint in free mode. Ctrl plays no part.
    virtual void GetMoveFlags(TMoveSettings& flags, vcl::TShiftState shift);
    // Deselects the object and puts a selected copy at the work copy's place on the
    // site, one undo step "ドラッグコピー".
    virtual void CommitCopy();
    // A new object of the work copy's class without owner, assigned from the work copy.
    virtual std::unique_ptr<TDrawObject> CloneObject();

private:
    // The centre of the site's logical area.
    vcl::TPoint Centre() const;
    // Moves R by the snap offset of its four corners (none for a zero offset).
    void SnapRect(vcl::TRect& r, const vcl::TPoint& offset);
    // Whether the pointer P went farther along the radius than round the circle.
    bool IsRadialDrag(const vcl::TPoint& p) const;
    // R0 moved along its own radius by the change of the pointer's distance from the centre.
    vcl::TRect RadialMove(const vcl::TRect& r0, const vcl::TPoint& p) const;
    // R0 carried round the centre by the pointer's sweep (in steps when phased); Turn
    // gets the sweep in degrees when the object turns with it.
    vcl::TRect CircleMove(const vcl::TRect& r0, const vcl::TPoint& p, const TMoveSettings& flags, int& turn) const;
    // Cancels the smaller of the two displacements of R from R0.
    static void ConstrainToAxis(const vcl::TRect& r0, vcl::TRect& r);
    // The angle in degrees the centre travelled round the site's centre from R0 to R.
    int AngleAroundCentre(const vcl::TRect& r0, const vcl::TRect& r) const;
    // The work copy at the object's angle with its enclosing bounds' top-left on R's,
    // then turned by Turn from the object's angle.
    void ApplyToWorkCopy(const vcl::TRect& r, int turn);
    void DrawTrack(IDOEncloseBounds& bounds);

    TMoveSettings FSettings;
};

class TSimpleMoveGhost : public TMoveGhost {
public:
    using TMoveGhost::TMoveGhost;

    // The settings with every move mode off, whatever the keys.
    void GetMoveFlags(TMoveSettings& flags, vcl::TShiftState shift) override;
    // Always a move, never a copy.
    void EndDrag(vcl::TShiftState shift) override;
};

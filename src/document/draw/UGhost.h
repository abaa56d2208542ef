#pragma once
// Drag ghosts: lightweight feedback objects that follow the pointer during a drag on
// a draw site and write their result into the objects only when the button is
// released after real movement. The one ghost list GhostList runs the drag.
//
// Ghosts are drawn as an overlay of their site's paint pass. DrawAll keeps the
// original's pairing: each call toggles whether the ghosts are shown and has the site
// repaint, so that a second call erases what the first drew and a cancelled drag
// leaves nothing behind. The site's paint pass draws the shown ghosts last, on the
// screen, with the ghost pen (XOR, dotted, white) and a clear brush.

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <vector>

class TDrawSite;

class TGhost : public vcl::TObject {
public:
    ~TGhost() override;

    const vcl::TRect& LimitRect() const { return FLimitRect; }
    TDrawSite* Site() const { return FSite; }
    // Appends the ghost to GhostList, which owns it from then on.
    void AddToList();

    // The logical start point; nothing here.
    virtual void BeginDrag(const vcl::TPoint& startPoint);
    // Draws on the site's drawing canvas, which carries the scaler mapping, the ghost
    // pen and the ghost brush.
    virtual void Draw() = 0;
    // Follows the pointer's logical offset from the start point and the modifiers.
    virtual void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) = 0;
    // Applies the result.
    virtual void EndDrag(vcl::TShiftState shift) = 0;

private:
    friend class TGhostList;

    vcl::TRect FLimitRect;
    TDrawSite* FSite = nullptr;
};

class TGhostList : public vcl::TObject {
public:
    TGhostList();
    ~TGhostList() override;

    int Count() const { return static_cast<int>(FGhosts.size()); }
    TGhost* Ghosts(int index) const { return FGhosts.at(static_cast<size_t>(index)).get(); }
    // Takes the ghost over.
    void Add(TGhost* ghost);
    // The site of the running drag (null before BeginDrag).
    TDrawSite* Site() const { return FSite; }
    bool Active() const { return FActive; }
    bool Moved() const { return FMoved; }
    // Whether the ghosts are drawn now.
    bool Shown() const { return FShown; }
    const vcl::TPoint& StartPoint() const { return FStartPoint; }
    const vcl::TPoint& LastPoint() const { return FLastPoint; }
    vcl::TShiftState LastShift() const { return FLastShift; }
    vcl::TPen* Pen() { return &FPen; }
    vcl::TBrush* Brush() { return &FBrush; }

    // Repaints the site at once, gives every ghost the limit, the site and BeginDrag,
    // draws them once, and activates the drag.
    void BeginDrag(TDrawSite* site, const vcl::TRect& limitRect, const vcl::TPoint& startPoint,
                   vcl::TShiftState shift);
    // While active, when the point or the modifiers changed: erases, DragBy, draws again.
    void DragTo(vcl::TShiftState shift, const vcl::TPoint& point);
    // While active: erases and, only after movement, applies every ghost; the list is
    // cleared in any case, also when a ghost fails to apply.
    virtual void EndDrag();
    // While active: erases; then clears without applying anything.
    void CancelDrag();
    // Frees every ghost and ends the drag; fires OnClear when there had been ghosts.
    void Clear();
    // Exactly one ghost and it is a rubber band.
    bool IsRubberBand() const;
    // Toggles whether the ghosts are shown and has their site repaint.
    void DrawAll();
    // Draws one ghost on its site's drawing canvas (the site's paint pass calls it).
    void DrawGhost(TGhost* ghost);
    // Draws the shown ghosts of a drag on Site; called by the site's paint pass.
    void PaintGhosts(TDrawSite* site);

    // Fired when the list is cleared after holding ghosts.
    std::function<void()> OnClear;

private:
    std::vector<std::unique_ptr<TGhost>> FGhosts;
    TDrawSite* FSite = nullptr;
    vcl::TPoint FStartPoint;
    vcl::TPoint FLastPoint;
    vcl::TShiftState FLastShift;
    vcl::TBrush FBrush;
    vcl::TPen FPen;
    bool FActive = false;
    bool FMoved = false;
    bool FShown = false;
};

// The modifiers that count for a drag: Shift, Alt and Ctrl.
vcl::TShiftState DragShift(vcl::TShiftState shift);

// The one ghost list, between InitializeGhostList and FinalizeGhostList.
extern TGhostList* GhostList;

class TUniversalGhost;
// The snap hook the layout editor installs while it is active: the logical offset
// that would bring Point onto a snap target (MaxInt on an axis without one).
using TSnapCallback = std::function<void(TUniversalGhost* ghost, const vcl::TPoint& point, vcl::TPoint& delta)>;
extern TSnapCallback SnapCallback;

// Creates GhostList; nested calls count, and the last FinalizeGhostList frees it and
// removes the snap hook.
void InitializeGhostList();
void FinalizeGhostList();

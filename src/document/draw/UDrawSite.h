#pragma once
// TDrawSite: the editing surface. Its children are the draw objects of one face, in
// z-order grouped by layer group, and, while objects are selected, their grab
// handles. Its scaler maps the logical size (LogWidth x LogHeight) to its pixel size.
// It paints its background, lets its owner paint underlays (OnPaint) and overlays
// (OnPaintAfter), turns mouse input into selection, rubber-band selection and ghost
// drags, draws itself onto other canvases (DrawTo), and passes every notification of
// its objects on to its own listeners.
//
// The drag ghosts are drawn as an overlay of the site's paint pass, on the screen
// after the buffered content (see TGhostList). Every mouse and key event the site
// takes notes its shift state for GetShiftState.

#include "document/draw/UDOList.h"
#include "document/draw/UDrawObject.h"
#include "imaging/UScaler.h"

#include "foundation/UBroadcaster.h"

#include "platform/graphics/Pen.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>

class TPivot;

using TDrawToProgress = std::function<void(vcl::TObject* sender, int no)>;

class TDrawSite : public vcl::TCustomControl {
    Q_OBJECT
    VCL_CLASS(TDrawSite, vcl::TCustomControl)

    // Border on, Color clWindow.
    explicit TDrawSite(vcl::TComponent* owner);
    // Ends a drag it runs, then frees what it owns while it is whole.
    ~TDrawSite() override;

    // The broadcaster interface by delegation to the site's broadcaster.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    TBroadcaster& Broadcaster() { return *FBroadcaster; }

    int LogWidth() const { return FLogWidth; }
    void SetLogWidth(int value) { SetLogSize(value, FLogHeight); }
    int LogHeight() const { return FLogHeight; }
    void SetLogHeight(int value) { SetLogSize(FLogWidth, value); }
    // When either differs: stores both and rescales.
    void SetLogSize(int width, int height);
    TScaler* Scaler() { return &FScaler; }
    TScaler* GetScaler() const { return const_cast<TScaler*>(&FScaler); }
    // Assigns into the own scaler.
    void SetScaler(TScaler* value);
    vcl::TCursor MoveCursor() const { return FMoveCursor; }
    void SetMoveCursor(vcl::TCursor value) { FMoveCursor = value; }
    bool Border() const { return FBorder; }
    void SetBorder(bool value);
    bool Modified() const { return FModified; }
    // Marks the handles for rebuilding; when the flag changes, stores it and fires OnModifyChanged.
    void SetModified(bool value);
    bool PivotsDirty() const { return FPivotsDirty; }
    bool PaintingCopy() const { return ControlState().Contains(vcl::TControlStateFlag::csPaintCopy); }

    // Coordinates, through the scaler on GetDrawCanvas.
    vcl::TCanvas* GetDrawCanvas();
    vcl::TPoint DevToLog(const vcl::TPoint& devPoint);
    vcl::TPoint LogToDev(const vcl::TPoint& logPoint);
    vcl::TRect LogRectToDev(const vcl::TRect& logRect);
    // (0, 0, DevToLog(Width, Height)).
    vcl::TRect GetLogClientRect();
    // The scale in percent at which the logical size fits Rect on Canvas by width, by
    // height, or both (the smaller); 100 when neither is asked.
    int GetFitScale(vcl::TCanvas& canvas, const vcl::TRect& rect, bool byWidth, bool byHeight);

    // Makes the site the object's parent, sets its bounds, puts it on top of its layer
    // group and marks the site modified.
    void AddObject(TDrawObject* obj);
    // The object's enclosing logical bounds in pixels, widened by one to the right and bottom.
    void UpdateObjectBounds(TDrawObject* obj);
    // Appends the draw objects from the topmost to the bottom-most (only the selected ones).
    void GetObjects(TDOList& list, bool selectedOnly);
    // The draw objects among the children, bottom first.
    const std::vector<TDrawObject*>& DrawObjects();
    // The topmost draw object whose HitTest accepts the logical point, or null.
    TDrawObject* FindObjectAt(const vcl::TPoint& logPoint);
    // True selects every object (unselectable ones refuse), False deselects the selected;
    // bottom-most first.
    void SelectAll(bool value);
    // Selects every draw object whose bounds lie wholly inside the pixel rectangle.
    void SelectInRect(const vcl::TRect& devRect);

    // Rebuilds the handles of the selected objects when they are marked dirty and the
    // site does not hold the mouse.
    void UpdatePivots();
    // Frees every handle; when any was freed, repaints at once and marks them dirty.
    void FreePivots();
    // Hides the visible handles; true (and marked dirty) when there was one.
    bool HidePivots();
    // Centres the handle on the logical point and puts it on the site.
    void PlacePivot(TPivot* pivot, const vcl::TPoint& logPoint);

    // Draws the site onto another canvas with logical 0,0 at device point Origin, at Scale.
    void DrawTo(vcl::TCanvas& canvas, const vcl::TPoint& origin, int scale);

    // A press on an object's body (PivotIndex -1) or on one of its handles, in site pixels.
    void ObjectMouseDown(TDrawObject* obj, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y,
                         int pivotIndex);
    TDrawObject* ClickedObject() const { return FClickedObject; }

    void Loaded() override;
    void GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent* root) override;
    vcl::TComponent* GetChildOwner() override { return this; }

    vcl::TNotifyEvent OnPaintAfter;
    vcl::TNotifyEvent OnPaint;
    vcl::TNotifyEvent OnScalerChanged;
    vcl::TNotifyEvent OnClearGhost;
    vcl::TNotifyEvent OnModifyChanged;
    TDrawToProgress OnDrawToProgress;

protected:
    // Fires OnPaintAfter with the scaler applied and draws the border.
    virtual void DoPaintAfter();
    virtual void DoDrawToProgress(int index);
    // Draws one object on the target of DrawTo.
    virtual void DrawObjectTo(TDrawObject* obj);
    // The handler of the site's listener: handles go dirty on selection and movability
    // changes; everything is passed on.
    virtual void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id);
    // Sizes the control to the logical size, re-bounds every object and fires OnScalerChanged.
    void Rescale();

    void SetChildOrder(vcl::TControl* control, int index) override;
    void InsertControl(vcl::TControl* control) override;
    void RemoveControl(vcl::TControl* control) override;
    void Paint() override;
    void PaintOverlay() override;
    void Click() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void KeyDown(int& key, vcl::TShiftState shift) override;
    void KeyUp(int& key, vcl::TShiftState shift) override;
    void CancelMode() override;

private:
    // Whether the one ghost list holds ghosts of a drag on this site.
    bool HasGhosts() const;
    void GhostsCleared();
    void AutoScrollDuringDrag(int x, int y);
    void UpdateGhostsForKeys(vcl::TShiftState shift);

    TScaler FScaler;
    vcl::TPen FPen;
    std::unique_ptr<TBroadcaster> FBroadcaster;
    std::unique_ptr<TListener> FListener;
    int FLogWidth = 0;
    int FLogHeight = 0;
    vcl::TCursor FMoveCursor = vcl::crDefault;
    bool FBorder = true;
    bool FModified = false;
    vcl::TCanvas* FDrawTarget = nullptr;
    TDrawObject* FClickedObject = nullptr;
    bool FToggleOnClick = false;
    bool FPivotsDirty = false;
    std::vector<TDrawObject*> FDrawObjects;
    bool FDrawObjectsValid = false;
};

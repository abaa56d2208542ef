#pragma once
// TDrawObject: the base of everything that lies on a draw site. It is a windowless
// control whose bounds follow its logical geometry (the site sets them); it knows
// whether it is selected, selectable and movable and in which layer group it sits,
// paints itself plainly or blended in the site's logical coordinates, draws itself
// onto other canvases, and announces its changes through its change notifier, whose
// broadcaster interface it answers. Further capabilities are asked for by identifier
// (UDOInterfaces.h).
//
// A draw object does not count references: interfaces taken from it never free it;
// its owner does. Descendants that count references answer _AddRef and _Release.

#include "document/draw/UDOInterfaces.h"

#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"

#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Control.h"

#include <exception>
#include <memory>

class TDrawSite;

// Sent by the object when SetSelected runs, and by the site when a selected object leaves it.
inline constexpr vcl::TGUID NID_SelectionChanged = vcl::Guid("{B423E361-44C6-11D3-AD13-00500463098A}");
// Sent when Movable changes.
inline constexpr vcl::TGUID NID_MovableChanged = vcl::Guid("{B45F6E91-458A-11D3-AD15-00500463098A}");
// Sent when a label object's don't-print flag changes.
inline constexpr vcl::TGUID NID_DontPrintChanged = vcl::Guid("{B45F6E92-458A-11D3-AD15-00500463098A}");

// The message of the pattern an object shows once its painting failed.
inline const QString PaintFailedText = QStringLiteral("描画に失敗しました");

class TDrawObject : public vcl::TControl, public virtual vcl::IUnknown {
    VCL_CLASS(TDrawObject, vcl::TControl)

    // Border off, not selected, movable and selectable.
    explicit TDrawObject(vcl::TComponent* owner);
    // Leaves the site, then frees the listener and the change notifier (which announces
    // the destruction) and Appendix.
    ~TDrawObject() override;

    // IUnknown: queries go to GetInterface; references are not counted.
    vcl::HRESULT QueryInterface(const vcl::TGUID& iid, void** out) override;
    int32_t _AddRef() override { return -1; }
    int32_t _Release() override { return -1; }
    // IUnknown, and the broadcaster interface by delegation to the change notifier.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    // One changed notification for the whole assignment.
    void Assign(const vcl::TPersistent* source) override;

    bool Border() const { return FBorder; }
    void SetBorder(bool value);
    bool Movable() const { return FMovable; }
    // When it differs: stores it and broadcasts NID_MovableChanged.
    virtual void SetMovable(bool value);
    bool Selectable() const { return FSelectable; }
    // When it differs: stores it; becoming unselectable deselects.
    void SetSelectable(bool value);
    int LayerGroup() const { return FLayerGroup; }
    void SetLayerGroup(int value) { FLayerGroup = value; }
    bool Selected() const { return FSelected; }
    // Refused for True on an unselectable object; otherwise stores Value and broadcasts
    // NID_SelectionChanged, also when nothing changed.
    virtual void SetSelected(bool value);
    vcl::TStrings* Appendix() { return &FAppendix; }
    vcl::TStrings* GetAppendix() const { return const_cast<vcl::TStringList*>(&FAppendix); }
    // Assigns only when the lists differ.
    void SetAppendix(const vcl::TStrings* value);
    bool PaintFailed() const { return FPaintFailed; }
    bool ApplyingGhost() const { return FApplyingGhost; }
    void SetApplyingGhost(bool value) { FApplyingGhost = value; }
    // Whether the object draws a copy of itself onto another canvas now.
    bool PaintingCopy() const { return ControlState().Contains(vcl::TControlStateFlag::csPaintCopy); }

    TChangeNotify& ChangeNotify() { return *FChangeNotify; }
    TListener& Listener() { return *FListener; }

    // The draw site the object lies on, or null.
    TDrawSite* Site() const;
    bool IsOnDrawSite() const { return Site() != nullptr; }
    // On a draw site, lets the site recompute the control bounds; descendants call it
    // whenever their logical geometry changes.
    void UpdateBounds();
    // The canvas Paint draws on: the canvas of a running DrawTo or CreateImage, else the control's.
    vcl::TCanvas* GetDrawCanvas();
    // Moves the window origin by the control's position and applies the site's scaler,
    // so that Paint draws in the site's logical coordinates.
    void SetupMapping(vcl::TCanvas& canvas, int dpi = 0);
    // Z-order within the layer group (only draw objects count).
    void BringToFrontInLayer();
    void SendToBackInLayer();
    // Marks the site modified, then fires OnModify.
    void DoModify();

    // Whether the object answers the blend capability with a ratio below 100 or shading.
    virtual bool NeedsBlend();
    // Paints on the drawing canvas: blended when needed and the drawing DC has a DIB
    // section (the site's double buffer, print bands), else plainly.
    virtual void PaintBlended();
    // Prepares the coverage mask of the blend pass (grey palette, index 0 uncovered):
    // here the whole mask is covered (index 255); the brush is left black.
    virtual void DrawMask(vcl::TBitmap& mask);
    // A new 24-bit bitmap holding Paint over the enclosing bounds within the drawing
    // canvas's clip box widened by 5 units, its mapping reset.
    virtual std::unique_ptr<vcl::TBitmap> CreateImage();
    // The listener's handler; nothing here.
    virtual void HandleBroadcast(vcl::TObject* sender, const vcl::TGUID& id);
    // Whether the logical point lies on the object.
    virtual bool HitTest(const vcl::TPoint& logPoint) = 0;
    // The logical rectangle enclosing everything the object paints.
    virtual void GetEncloseBounds(vcl::TRect& rect) = 0;
    // Creates the grab handles of the selected object on its site.
    virtual void CreatePivots() = 0;
    // Creates the drag ghosts of a drag on handle PivotIndex (-1: the body or several objects).
    virtual void CreateGhost(int pivotIndex) = 0;
    // Signals a change through the change notifier.
    virtual void NotifyChange();
    // Draws the object onto a canvas already mapped to the site's logical coordinates.
    virtual void DrawTo(vcl::TCanvas& canvas);

    vcl::TNotifyEvent OnModify;

protected:
    friend class TDrawSite;

    // Copies Border, the selection (through SetSelected) and Appendix into another draw object.
    void AssignTo(vcl::TPersistent* dest) const override;
    // Without a DC nothing; the failure pattern once a paint failed; else the border,
    // the mapping and PaintBlended. A failure marks the object failed for good and is
    // reported to the application once the paint event is over.
    void PaintWindow(vcl::HDC dc) override;
    // The content in logical coordinates on GetDrawCanvas.
    void Paint() override = 0;
    // On a draw site: the point in logical units through HitTest; off a site never.
    bool HitTestClient(const vcl::TPoint& clientPoint) override;
    // Hands a press to the site (pivot index -1); nothing for a double click or off a site.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

    // Mixes CreateImage through the mask into the drawing DC's DIB section at Ratio
    // percent; false when the DC has no DIB section to adopt.
    bool BlendOnto(int ratio);

private:
    void ExcludeOpaqueAbove(vcl::HDC dc);
    void PaintFailurePattern(vcl::TCanvas& canvas);
    void ReportPaintFailure(std::exception_ptr failure);

    std::unique_ptr<TListener> FListener;
    std::unique_ptr<TChangeNotify> FChangeNotify;
    vcl::TStringList FAppendix;
    vcl::TCanvas* FDrawCanvas = nullptr;
    bool FBorder = false;
    bool FMovable = true;
    bool FSelectable = true;
    int FLayerGroup = 0;
    bool FSelected = false;
    bool FPaintFailed = false;
    bool FApplyingGhost = false;
};

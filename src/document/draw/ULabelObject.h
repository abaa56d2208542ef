#pragma once
// TLabelObject: the base of every layout object of a label face. It adds to the draw
// object the don't-print flag and the blend settings, counts references to its
// capability interfaces itself, and leaves grab handles, drag ghosts and property
// editing to the designer registry, so the editor never needs to know object classes.
//
// The reference count starts at 1, the owner's reference: interface references taken
// and released by callers never free the object; its owner does.
//
// TLabelPivot: the grab handle the designers give label objects.

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDrawObject.h"
#include "document/draw/UPivot.h"

class TLabelObject : public TDrawObject, public IDOBlend {
    VCL_CLASS(TLabelObject, TDrawObject)

    // Reference count 1, BlendRatio 100; OnDblClick is DblClickEdit.
    explicit TLabelObject(vcl::TComponent* owner);

    // Counting shared by every capability interface of the object. A release that
    // brings the count to 0 frees an object without owner; an owned object stays with
    // its owner (the release was one too many and is reported).
    int32_t _AddRef() override;
    int32_t _Release() override;
    int RefCount() const { return FRefCount; }

    bool DontPrint() const { return FDontPrint; }
    // When it differs: stores it, broadcasts NID_DontPrintChanged and notifies a change.
    void SetDontPrint(bool value);
    int BlendRatio() const { return FBlendRatio; }
    bool BlendShade() const { return FBlendShade; }

    // The blend interface's operations, answered by the descendants that blend. The
    // setters store only a differing value, then notify a change and repaint.
    void SetBlendShade(bool value) override;
    bool GetBlendShade() override { return FBlendShade; }
    void SetBlendRatio(int percent) override;
    int GetBlendRatio() override { return FBlendRatio; }

    // True when a designer handled the property editing and the user did not cancel.
    bool Edit();
    // The double-click handler: Edit, and when it succeeded on a draw site, the site's
    // OnClearGhost with the object as sender, so that the editor refreshes.
    void DblClickEdit(vcl::TObject* sender);

    // When it changes: a change notification first, then the inherited setter.
    void SetMovable(bool value) override;
    // Both through the designer registry.
    void CreatePivots() override;
    void CreateGhost(int pivotIndex) override;
    // Nothing on a printer canvas while DontPrint is set.
    void DrawTo(vcl::TCanvas& canvas) override;

protected:
    // The draw object's copy, then PopupMenu, Selectable, Enabled, Movable, Tag, Hint,
    // Cursor, DontPrint, BlendShade and BlendRatio.
    void AssignTo(vcl::TPersistent* dest) const override;
    // No hit while a ghost drag runs.
    bool HitTestClient(const vcl::TPoint& clientPoint) override;
    // Passed to the site at site coordinates; the object's own OnMouseMove does not fire.
    void MouseMove(vcl::TShiftState shift, int x, int y) override;

private:
    void BlendChanged();

    int FRefCount = 1;
    bool FDontPrint = false;
    int FBlendRatio = 100;
    bool FBlendShade = false;
};

class TLabelPivot : public TPivot {
    VCL_CLASS(TLabelPivot, TPivot)

    // As TPivot's handle for Obj, then size 6.
    TLabelPivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex);

    // Label handles are painted normally and erased by repainting, never by inversion.
    bool CanDrag() override { return false; }

protected:
    // Immovable object: white square with a black frame; movable: black with a white frame.
    void Paint() override;
};

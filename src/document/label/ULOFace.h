#pragma once
// TLOFace: one face of a paper drawn as an object on a draw site: its outline and
// centre hole, its cutting line, the face colour while it is selected and, on
// request, its number and purpose. The object's rectangle is the face's margin
// rectangle. Views that let the user pick faces (the sheet view, the print dialog,
// the paper editors, the wizard) put one per face on a site and derive their own
// face classes from it.
//
// A face's selection is its own state, apart from the draw object's selection that
// the site keeps for grab handles and drags: the site deselects draw objects on
// every press elsewhere, while a face stays picked until it is clicked again or
// another face of a single-select site is picked.
//
// Below it, the face routines for any draw site, which count faces in the site's
// control order.

#include "document/faces/UFaceInfo.h"
#include "document/objects/ULORectBase.h"

#include "platform/core/Events.h"

#include <memory>

class TDrawSite;
class TPaperInfo;

// The fill of a selected face ($AFE7FF).
inline constexpr vcl::TColor DefaultFaceColor = 11528191;

class TLOFace : public TLORectBase {
    VCL_CLASS(TLOFace, TLORectBase)

    // Its own face info; not editable, not selected, face colour DefaultFaceColor.
    explicit TLOFace(vcl::TComponent* owner);
    ~TLOFace() override;

    // The face takes a new rectangle after it was placed and makes grab handles when
    // the site selects it.
    bool Editable() const { return FEditable; }
    void SetEditable(bool value) { FEditable = value; }
    // Picked by the user (drawn in the face colour). Becoming picked on a single-select
    // face unpicks every other face of the site.
    bool FaceSelected() const { return FFaceSelected; }
    void SetFaceSelected(bool value);
    // Picking this face unpicks the others, and a click always picks.
    bool SingleSelect() const { return FSingleSelect; }
    void SetSingleSelect(bool value);
    // The caption with the face number and purpose is drawn.
    bool DrawInfo() const { return FDrawInfo; }
    void SetDrawInfo(bool value);
    vcl::TColor FaceColor() const { return FFaceColor; }
    void SetFaceColor(vcl::TColor value);

    const TFaceInfo& FaceInfo() const { return *FFaceInfo; }
    // Ignored on a site while not editable; otherwise copies Info, takes its margin
    // rectangle as the object's rectangle and repaints.
    void SetFaceInfo(const TFaceInfo& info);
    // How many faces come before this one among the site's controls (0 off a site).
    int GetFaceNo() const;

    // In the face's outline (the hole counts as inside).
    bool HitTest(const vcl::TPoint& logPoint) override;
    // Only while editable.
    void CreatePivots() override;
    // A drag of several objects (-1) moves the face plainly; handles as inherited.
    void CreateGhost(int pivotIndex) override;
    // The rectangle Width x Height at its top-left corner.
    void SetEncloseSize(int width, int height) override;
    // The outline and hole with the canvas's pen and brush, canvas state kept.
    void DrawOutline(vcl::TCanvas& canvas) override;
    // Only while editable or not placed on a site: the inherited setting, and the face
    // info's margin rectangle follows.
    void SetLogRect(const vcl::TRect& r) override;

    // Called when a press changed the face's picked state.
    vcl::TNotifyEvent OnFaceClick;

protected:
    // The rectangle and label properties, then the face info, SingleSelect and Editable.
    void AssignTo(vcl::TPersistent* dest) const override;
    // The face in black on white (the face colour when picked), the cutting line dotted,
    // then PaintInfo.
    void Paint() override;
    // With DrawInfo, "<number> [<purpose>]" in blue at the rectangle's top-left corner,
    // at a size that stays the same on the screen whatever the zoom.
    virtual void PaintInfo();
    // The left button picks a single-select face and toggles any other; then the press
    // goes to the site; OnFaceClick follows when the picked state changed.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    void UnselectOtherFaces();

    std::unique_ptr<TFaceInfo> FFaceInfo;
    bool FEditable = false;
    bool FFaceSelected = false;
    bool FSingleSelect = false;
    bool FDrawInfo = false;
    vcl::TColor FFaceColor = DefaultFaceColor;
};

int GetFaceCountOnSite(TDrawSite* site);
// Face N of the site, or null.
TLOFace* GetFaceOnSite(TDrawSite* site, int n);
// The first picked face, or null.
TLOFace* GetSelectedFaceOnSite(TDrawSite* site);
// Picks face N (nothing when there is none).
void SelectFaceOnSite(TDrawSite* site, int n);
// One face per face of Paper, in face order: an object of FaceClass (TLOFace when
// null; it must be a TLOFace class) owned by Site, with the two flags and the face's
// shape, added to the site.
void CreateFacesOnSite(TDrawSite* site, const TPaperInfo& paper, bool singleSelect, const vcl::TClassInfo* faceClass,
                       bool editable);

#pragma once
// TPaperSite: a draw site that shows one whole paper, fitted and centred in its
// parent, with one face object per face, and lets the user pick faces: one at a time,
// or several with MultiSelect. Faces cannot be moved or rubber-band selected on it:
// every drag a press starts is cancelled at once. OnFaceClick fires after the release
// of a click that changed a face's picked state. Views tell it which face class to
// use (SetFaceClass); its logical unit is 0.1 mm.

#include "document/draw/UDrawSite.h"
#include "document/label/ULOFace.h"

class TPaperInfo;

class TPaperSite : public TDrawSite {
    Q_OBJECT
    VCL_CLASS(TPaperSite, TDrawSite)

    // 254 logical units per inch, FaceColor DefaultFaceColor, no paper.
    explicit TPaperSite(vcl::TComponent* owner);

    TPaperInfo* Paper() const { return FPaper; }
    // Keeps a reference (forgotten when the paper is freed), takes the paper's size as
    // used as the logical size, fits the site into the parent, rebuilds the faces and
    // repaints. Null shows no faces.
    void SetPaper(TPaperInfo* paper);
    // The zoom at which the paper fits the parent's client rectangle, the site centred
    // in it with its aspect kept; then a repaint.
    void FitToParent();
    // Frees every object; with a paper, one editable face per face (single-select unless
    // MultiSelect) of the face class with FaceColor; then DrawInfo to every face.
    void RebuildFaces();

    bool MultiSelect() const { return FMultiSelect; }
    // When it changes: rebuilds the faces.
    void SetMultiSelect(bool value);
    bool DrawInfo() const { return FDrawInfo; }
    // Stored only: the faces take it at the next rebuild.
    void SetDrawInfo(bool value) { FDrawInfo = value; }
    vcl::TColor FaceColor() const { return FFaceColor; }
    // When it changes: to every face.
    void SetFaceColor(vcl::TColor value);
    // The class of the faces (a TLOFace class; null for TLOFace). When it changes:
    // rebuilds the faces.
    const vcl::TClassInfo* FaceClass() const { return FFaceClass; }
    void SetFaceClass(const vcl::TClassInfo* value);

    // The first picked face's number, -1 when none.
    int GetSelectedFaceNo();
    bool IsFaceSelected(int n);
    void SelectFace(int n);
    void SetFaceSelected(int n, bool value);

    vcl::TNotifyEvent OnFaceClick;

protected:
    // Forgets the paper when it is freed.
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // The draw site's press, then any drag it started is cancelled.
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    // The draw site's release, then OnFaceClick once when a face click was noted.
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    void FreeObjects();

    TPaperInfo* FPaper = nullptr;
    const vcl::TClassInfo* FFaceClass = nullptr;
    bool FMultiSelect = false;
    bool FDrawInfo = false;
    vcl::TColor FFaceColor = DefaultFaceColor;
    bool FFaceClicked = false;
};

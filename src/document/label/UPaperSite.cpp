/*
 * Shows the faces of a paper on a draw site scaled to fit the parent widget, and lets the user
 * pick them. Setting the paper sizes the site and creates the face objects; a change of the face
 * class or of multiple selection deletes them and creates new ones. A click on a face is only
 * noted at first and reported once the inherited mouse-up is finished. The paper is not owned: a
 * free notification clears the pointer when it goes.
 */
#include "document/label/UPaperSite.h"

#include "document/draw/UGhost.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UGeometry.h"

#include "platform/graphics/Color.h"

namespace {

// An inch is 25.4 mm, so one unit is a tenth of a millimetre and 2100 units are 210 mm.
constexpr int PaperUnitsPerInch = 254;

} // namespace

const vcl::TClassInfo& TPaperSite::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPaperSite>, QStringLiteral("TPaperSite"), [](auto& p) {
        p.Boolean(QStringLiteral("MultiSelect"), &TPaperSite::MultiSelect, &TPaperSite::SetMultiSelect);
        p.Event(QStringLiteral("OnFaceClick"), &TPaperSite::OnFaceClick);
        p.Boolean(QStringLiteral("DrawInfo"), &TPaperSite::DrawInfo, &TPaperSite::SetDrawInfo);
        p.Integer(QStringLiteral("FaceColor"), &TPaperSite::FaceColor, &TPaperSite::SetFaceColor,
                  &vcl::ColorIdents())
            .Default(DefaultFaceColor);
    });
    return info;
}

TPaperSite::TPaperSite(vcl::TComponent* owner)
    : TDrawSite(owner)
{
    Scaler()->SetUnitDPI(PaperUnitsPerInch);
}

// Passing the same paper again still sizes the site and rebuilds the faces, which picks up changes
// made to the paper. Null removes the faces and keeps the previous size.
void TPaperSite::SetPaper(TPaperInfo* paper)
{
    if (paper != FPaper) {
        if (FPaper)
            FPaper->RemoveFreeNotification(this);
        FPaper = paper;
        if (FPaper)
            FPaper->FreeNotification(this);
    }
    if (FPaper) {
        SetLogSize(FPaper->GetWidth(), FPaper->GetHeight());
        FitToParent();
    }
    RebuildFaces();
    update();
}

void TPaperSite::FitToParent()
{
    QWidget* parent = parentWidget();
    if (!parent || LogWidth() <= 0 || LogHeight() <= 0)
        return;
    const vcl::TRect client{0, 0, parent->width(), parent->height()};
    Scaler()->SetScale(GetFitScale(*Canvas(), client, true, true));
    if (Width() > 0 && Height() > 0) {
        const vcl::TRect fitted = CenterFitRect(ClientRect(), client);
        setGeometry(fitted.Left, fitted.Top, RectWidth(fitted), RectHeight(fitted));
    }
    update();
}

void TPaperSite::FreeObjects()
{
    const std::vector<TDrawObject*> objects = DrawObjects();
    for (TDrawObject* obj : objects)
        delete obj;
}

void TPaperSite::RebuildFaces()
{
    FreeObjects();
    if (FPaper)
        CreateFacesOnSite(this, *FPaper, !FMultiSelect, FFaceClass, true);
    // Stops at the first number without a face, so face numbers have to run from 0 without gaps.
    for (int n = 0; TLOFace* face = GetFaceOnSite(this, n); ++n) {
        face->OnFaceClick = [this](vcl::TObject*) { FFaceClicked = true; };
        face->SetFaceColor(FFaceColor);
        face->SetDrawInfo(FDrawInfo);
    }
}

void TPaperSite::SetMultiSelect(bool value)
{
    if (value == FMultiSelect)
        return;
    FMultiSelect = value;
    RebuildFaces();
}

void TPaperSite::SetFaceColor(vcl::TColor value)
{
    if (value == FFaceColor)
        return;
    // Kept for faces built later by RebuildFaces; the existing ones are recoloured in place.
    FFaceColor = value;
    for (int n = 0; TLOFace* face = GetFaceOnSite(this, n); ++n)
        face->SetFaceColor(value);
}

void TPaperSite::SetFaceClass(const vcl::TClassInfo* value)
{
    if (value == FFaceClass)
        return;
    FFaceClass = value;
    RebuildFaces();
}

int TPaperSite::GetSelectedFaceNo()
{
    const TLOFace* face = GetSelectedFaceOnSite(this);
    return face ? face->GetFaceNo() : -1;
}

bool TPaperSite::IsFaceSelected(int n)
{
    const TLOFace* face = GetFaceOnSite(this, n);
    return face && face->FaceSelected();
}

void TPaperSite::SelectFace(int n)
{
    SelectFaceOnSite(this, n);
}

void TPaperSite::SetFaceSelected(int n, bool value)
{
    if (TLOFace* face = GetFaceOnSite(this, n))
        face->SetFaceSelected(value);
}

void TPaperSite::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    inherited::Notification(component, operation);
    // Without this, SetPaper would later call RemoveFreeNotification on a destroyed paper.
    if (operation == vcl::TOperation::opRemove && component == FPaper)
        FPaper = nullptr;
}

void TPaperSite::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    inherited::MouseDown(button, shift, x, y);
    // The inherited handler may have begun a drag of the pressed face; cancelling it keeps the
    // faces in place. A drag on another site goes on.
    if (GhostList && GhostList->Active() && GhostList->Site() == this)
        GhostList->CancelDrag();
}

void TPaperSite::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    inherited::MouseUp(button, shift, x, y);
    if (!FFaceClicked)
        return;
    // Cleared before the handler runs, so a handler that raises does not cause a second report.
    // OnFaceClick comes after the inherited processing, as a handler that sets another paper
    // deletes the faces.
    FFaceClicked = false;
    if (OnFaceClick)
        OnFaceClick(this);
}

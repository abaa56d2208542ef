/*
 * Places label faces on a drawing site, paints them and manages their selection. CreateFacesOnSite
 * builds one face per entry of a paper, and the lookup functions find faces by walking the site's
 * controls, so a face's number is its position among the faces there. Each face keeps a TFaceInfo
 * in step with its logical rectangle, which is the face grown by its margin. A face that is not
 * editable refuses changes to both once it is on a site, so it has to be filled first.
 */
#include "document/label/ULOFace.h"

#include "document/draw/UDrawSite.h"
#include "document/draw/UMoveGhost.h"
#include "document/papers/UPaperInfo.h"
#include "imaging/UCanvas.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/Format.h"

namespace {

// The faces among the site's controls, in control order.
template <class F>
void ForEachFace(TDrawSite* site, F&& visit)
{
    // Controls that are not faces are skipped and do not count. The visitor returns false to end
    // the walk early.
    for (int i = 0; i < site->ControlCount(); ++i)
        if (auto* face = dynamic_cast<TLOFace*>(site->Controls(i)))
            if (!visit(face))
                return;
}

TLOFace* NewFace(TDrawSite* site, const vcl::TClassInfo* faceClass)
{
    if (!faceClass)
        return new TLOFace(site);
    // This check is what makes the static_cast below valid: the class must descend from TLOFace
    // and be creatable.
    if (!faceClass->InheritsFrom(TLOFace::StaticClassInfo()) || !faceClass->CanCreate())
        throw vcl::EInvalidOperation(QStringLiteral("%1 is no face class").arg(faceClass->ClassName()));
    return static_cast<TLOFace*>(faceClass->CreateInstance(site));
}

} // namespace

VCL_DEFINE_CLASS(TLOFace, "TLOFace")

TLOFace::TLOFace(vcl::TComponent* owner)
    : TLORectBase(owner),
      FFaceInfo(std::make_unique<TFaceInfo>())
{
}

TLOFace::~TLOFace() = default;

void TLOFace::SetFaceSelected(bool value)
{
    if (value == FFaceSelected)
        return;
    FFaceSelected = value;
    Invalidate();
    // The flag is already set when the others are cleared. They are called with false, which does
    // not enter this branch, so the calls cannot go round in circles.
    if (value && FSingleSelect)
        UnselectOtherFaces();
}

void TLOFace::UnselectOtherFaces()
{
    if (TDrawSite* site = Site())
        ForEachFace(site, [this](TLOFace* face) {
            if (face != this)
                face->SetFaceSelected(false);
            return true;
        });
}

void TLOFace::SetSingleSelect(bool value)
{
    if (value == FSingleSelect)
        return;
    FSingleSelect = value;
    Invalidate();
}

void TLOFace::SetDrawInfo(bool value)
{
    if (value == FDrawInfo)
        return;
    FDrawInfo = value;
    Invalidate();
}

void TLOFace::SetFaceColor(vcl::TColor value)
{
    if (value == FFaceColor)
        return;
    FFaceColor = value;
    Invalidate();
}

void TLOFace::SetFaceInfo(const TFaceInfo& info)
{
    // Locks a face that is not editable once it sits on a site; before that it can still be
    // filled.
    if (!FEditable && IsOnDrawSite())
        return;
    FFaceInfo->Assign(&info);
    vcl::TRect margin;
    FFaceInfo->GetMarginRect(margin);
    // The info must be assigned before this call, because SetLogRect shrinks the rectangle again
    // by the new FaceMargin. A face from 100 to 1100 with a margin of 30 gives 70 to 1130 here and
    // returns to 100 to 1100 there.
    SetLogRect(margin);
    Invalidate();
}

int TLOFace::GetFaceNo() const
{
    // Counts the faces ahead of this one, so the third face gets 2. Without a site the number is
    // 0.
    int no = 0;
    if (TDrawSite* site = Site())
        ForEachFace(site, [this, &no](TLOFace* face) {
            if (face == this)
                return false;
            ++no;
            return true;
        });
    return no;
}

bool TLOFace::HitTest(const vcl::TPoint& logPoint)
{
    // The region is built in logical units to match the point and without cutting out the hole, so
    // a click in the hole still hits the face.
    return vcl::PtInRegion(FFaceInfo->CreateRegion(nullptr, false), logPoint.X, logPoint.Y);
}

void TLOFace::CreatePivots()
{
    if (FEditable)
        inherited::CreatePivots();
}

void TLOFace::CreateGhost(int pivotIndex)
{
    if (pivotIndex == -1)
        (new TSimpleMoveGhost(this, pivotIndex))->AddToList();
    else
        inherited::CreateGhost(pivotIndex);
}

void TLOFace::SetEncloseSize(int width, int height)
{
    const vcl::TRect& r = LogRect();
    SetLogRect({r.Left, r.Top, r.Left + width, r.Top + height});
}

void TLOFace::DrawOutline(vcl::TCanvas& canvas)
{
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, false);
    FFaceInfo->DrawFace(canvas, false, false);
}

void TLOFace::SetLogRect(const vcl::TRect& r)
{
    if (!FEditable && IsOnDrawSite())
        return;
    inherited::SetLogRect(r);
    // Reads LogRect() back instead of using the argument, so the info follows the rectangle that
    // the base class has kept.
    FFaceInfo->SetMarginRect(LogRect());
}

void TLOFace::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    if (auto* face = dynamic_cast<TLOFace*>(dest)) {
        // The face info goes over before the editable flag; in the other order a locked source
        // would lock a destination on a site before it took the shape.
        face->SetFaceInfo(*FFaceInfo);
        face->SetSingleSelect(FSingleSelect);
        face->SetEditable(FEditable);
    }
}

void TLOFace::Paint()
{
    vcl::TCanvas& canvas = *GetDrawCanvas();
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(FFaceSelected ? FFaceColor : vcl::clWhite);
    FFaceInfo->DrawFace(canvas, false, false);
    // The cutting line is a line only: a fill would cover the printed hole's outline.
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
    // In GDI a pen of width 0 is one device pixel wide at any scale, and a dotted style needs such
    // a thin pen, as wider ones are drawn solid.
    canvas.Pen()->SetWidth(0);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    FFaceInfo->DrawCutLine(canvas, false);
    PaintInfo();
}

void TLOFace::PaintInfo()
{
    if (!FDrawInfo)
        return;
    vcl::TCanvas& canvas = *GetDrawCanvas();
    const TDrawSite* site = Site();
    const int scale = site ? site->GetScaler()->Scale() : 100;
    canvas.Font()->SetColor(vcl::clBlue);
    // The size falls as the scale rises: 12 at scale 100, 6 at scale 200. The division is an
    // integer one, so a scale above 1200 would give 0.
    canvas.Font()->SetSize(1200 / scale);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.TextOut(LogRect().Left, LogRect().Top,
                   vcl::Format(QStringLiteral("%d [%s]"), {GetFaceNo(), FFaceInfo->FacePurpose}));
}

void TLOFace::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    const bool wasSelected = FFaceSelected;
    // In single-select mode a click selects and cannot clear the face; otherwise it toggles.
    if (button == vcl::TMouseButton::mbLeft)
        SetFaceSelected(FSingleSelect || !FFaceSelected);
    inherited::MouseDown(button, shift, x, y);
    // The event reports a changed selection, not each click: clicking a face already selected in
    // single-select mode does not raise it.
    if (FFaceSelected != wasSelected && OnFaceClick)
        OnFaceClick(this);
}

int GetFaceCountOnSite(TDrawSite* site)
{
    int count = 0;
    ForEachFace(site, [&count](TLOFace*) {
        ++count;
        return true;
    });
    return count;
}

TLOFace* GetFaceOnSite(TDrawSite* site, int n)
{
    TLOFace* found = nullptr;
    int index = 0;
    ForEachFace(site, [&](TLOFace* face) {
        // The index advances for each face visited, and the walk ends at the match. A negative n,
        // or one past the last face, leaves the result null.
        if (index++ == n)
            found = face;
        return !found;
    });
    return found;
}

TLOFace* GetSelectedFaceOnSite(TDrawSite* site)
{
    TLOFace* found = nullptr;
    ForEachFace(site, [&found](TLOFace* face) {
        // The first selected face in control order wins when several are selected.
        if (face->FaceSelected())
            found = face;
        return !found;
    });
    return found;
}

void SelectFaceOnSite(TDrawSite* site, int n)
{
    if (TLOFace* face = GetFaceOnSite(site, n))
        face->SetFaceSelected(true);
}

void CreateFacesOnSite(TDrawSite* site, const TPaperInfo& paper, bool singleSelect, const vcl::TClassInfo* faceClass,
                       bool editable)
{
    for (int n = 0; n < paper.GetFaceCount(); ++n) {
        TLOFace* face = NewFace(site, faceClass);
        face->SetSingleSelect(singleSelect);
        face->SetEditable(editable);
        // A fresh info for each face, so that no value of the previous one can carry over.
        TFaceInfo info;
        paper.GetFaceInfo(n, info);
        // Has to come before AddObject: on the site a face made with editable false would ignore
        // the info and keep its default shape.
        face->SetFaceInfo(info);
        site->AddObject(face);
    }
}

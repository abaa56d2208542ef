/*
 * Shows a picture with a margin around it and a clip rectangle that can be dragged over it. The
 * clip object keeps its rectangle in site coordinates, margins included, while GetClipRect and
 * SetClipRect speak in picture coordinates. A new picture or margin runs through UpdateLayout,
 * which recomputes the margins, puts the clip back at the same place on the picture and fits the
 * site to its parent.
 */
#include "editor/properties/UClipEditor.h"

#include "controls/UPaintPanel.h"
#include "document/draw/UMoveGhost.h"
#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"
#include "imaging/UCanvas.h"
#include "imaging/UPictureUtil.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Picture.h"

VCL_DEFINE_CLASS(TClipObject, "TClipObject")

TClipObject::TClipObject(vcl::TComponent* owner) : TLORectBase(owner) {}

void TClipObject::DrawOutline(vcl::TCanvas& canvas)
{
    const vcl::TRect& r = LogRect();
    canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void TClipObject::CreateGhost(int pivotIndex)
{
    TUniversalGhost* ghost = nullptr;
    // -1 is the body and 0 to 7 are the handles; another index is left to the base class.
    if (pivotIndex == -1)
        ghost = new TSimpleMoveGhost(this, pivotIndex);
    else if (pivotIndex >= 0 && pivotIndex <= 7)
        ghost = new TClipResizeGhost(this, pivotIndex);
    if (!ghost) {
        TLORectBase::CreateGhost(pivotIndex);
        return;
    }
    // The clip rectangle belongs to its page, not to the document's undo history.
    ghost->SetCaption(QString());
    ghost->AddToList();
}

void TClipObject::SetEncloseSize(int width, int height)
{
    SetWidth(width);
    SetHeight(height);
}

void TClipObject::Paint()
{
    // The handler paints first, so that the XOR outline lies over its content and inverts it. The
    // brush must be clear, or the rectangle would fill over that content. Pen style and mode are
    // put back at the end, as a pen left in XOR would spoil later drawing; colour, width and brush
    // stay changed.
    vcl::TCanvas& canvas = *GetDrawCanvas();
    if (OnDrawFrame)
        OnDrawFrame(canvas, LogRect());
    vcl::TPen& pen = *canvas.Pen();
    pen.SetColor(vcl::clWhite);
    pen.SetWidth(1);
    pen.SetStyle(vcl::TPenStyle::psDot);
    pen.SetMode(vcl::TPenMode::pmXor);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    DrawOutline(canvas);
    pen.SetStyle(vcl::TPenStyle::psSolid);
    pen.SetMode(vcl::TPenMode::pmCopy);
}

void TClipResizeGhost::DragBy(vcl::TShiftState shift, const vcl::TPoint& offset)
{
    const auto* clip = dynamic_cast<TClipObject*>(Target());
    // Shift is dropped before the base class sees it; with the mode off it passes through
    // unchanged.
    if (clip && clip->FixedAspectMode())
        shift.Exclude(vcl::TShiftStateFlag::ssShift);
    TRectGhost::DragBy(shift, offset);
}

VCL_DEFINE_CLASS(TClipEditor, "TClipEditor")

TClipEditor::TClipEditor(vcl::TComponent* owner)
    : TDrawSite(owner), FPicture(std::make_unique<vcl::TPicture>())
{
    SetBorder(false);
    FClipObject = new TClipObject(this);
    AddObject(FClipObject);
    FClipObject->SetSelected(true);
}

TClipEditor::~TClipEditor() = default;

void TClipEditor::SetPicture(const vcl::TPicture* picture)
{
    FPicture->Assign(picture);
    // Zeroed first, so that an empty picture leaves no size behind from the one before.
    FPictureWidth = 0;
    FPictureHeight = 0;
    if (vcl::TGraphic* graphic = FPicture->Graphic()) {
        graphic->SetTransparent(false);
        // Logical units are the picture's own pixels, whatever scale a JPEG is decoded at.
        if (auto* jpeg = dynamic_cast<vcl::TJPEGImage*>(graphic))
            jpeg->SetScale(vcl::TJPEGScale::jsFullSize);
        // Read only after the full scale is set, since a JPEG's size follows its scale.
        FPictureWidth = graphic->Width();
        FPictureHeight = graphic->Height();
    }
    UpdateLayout();
}

void TClipEditor::SetMargin(int value)
{
    if (value == FMargin)
        return;
    FMargin = value;
    UpdateLayout();
}

void TClipEditor::GetClipRect(vcl::TRect& rect) const
{
    rect = FClipObject->LogRect();
    vcl::OffsetRect(rect, -FMarginX, -FMarginY);
}

void TClipEditor::SetClipRect(const vcl::TRect& rect)
{
    vcl::TRect r = rect;
    vcl::OffsetRect(r, FMarginX, FMarginY);
    FClipObject->SetLogRect(r);
    // The handles are rebuilt, as the rectangle they belong to has moved.
    FreePivots();
    UpdatePivots();
}

void TClipEditor::UpdateLayout()
{
    // A margin set while there is no picture is only stored; the layout after the next SetPicture
    // applies it.
    if (IsPictureEmpty(FPicture.get()))
        return;
    // Must be read before the margins change, because GetClipRect subtracts the current ones. With
    // FMarginX going from 20 to 40, a clip at site x 50 is read as 30 and put back at 70, still
    // over the same picture column.
    const vcl::TRect clip = [this] {
        vcl::TRect r;
        GetClipRect(r);
        return r;
    }();
    // Whole-number division rounds down: a width of 255 at 10 percent gives 25.
    FMarginX = FPictureWidth * FMargin / 100;
    FMarginY = FPictureHeight * FMargin / 100;
    SetLogSize(FPictureWidth + 2 * FMarginX, FPictureHeight + 2 * FMarginY);
    SetClipRect(clip);
    FitToParent();
}

void TClipEditor::FitToParent()
{
    QWidget* parent = parentWidget();
    if (!parent || LogWidth() <= 0 || LogHeight() <= 0)
        return;
    const auto* panel = dynamic_cast<const TPaintPanel*>(parent);
    const vcl::TRect area = panel ? panel->GetInnerRect() : vcl::TRect{0, 0, parent->width(), parent->height()};
    Scaler()->SetScale(GetFitScale(*Canvas(), area, true, true));
    // The size is read after the scale is set, so that the centring works on the scaled site.
    const vcl::TRect fitted = CenterFitRect(vcl::TRect{0, 0, width(), height()}, area);
    setGeometry(fitted.Left, fitted.Top, fitted.Right - fitted.Left, fitted.Bottom - fitted.Top);
    // A JPEG picture is decoded only as large as it shows.
    PrepareJPEGQuality(FPicture->Graphic(), width(), height());
}

void TClipEditor::Paint()
{
    TDrawSite::Paint();
    if (IsPictureEmpty(FPicture.get()))
        return;
    vcl::TCanvas& canvas = *Canvas();
    // Taken before the scaling below changes the canvas, and held until the method ends.
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    Scaler()->ApplyTo(canvas);
    // In logical units, so the picture starts right after the margin and covers one unit per
    // pixel.
    canvas.StretchDraw(vcl::TRect{FMarginX, FMarginY, FMarginX + FPictureWidth, FMarginY + FPictureHeight},
                       FPicture->Graphic());
}

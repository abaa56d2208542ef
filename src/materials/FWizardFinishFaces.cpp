// The preview faces of the wizard's sheet previews.
#include "materials/FWizardFinish.h"

#include "document/draw/UDrawSite.h"
#include "document/label/ULabelData.h"

#include "imaging/UPictureEx.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Region.h"

#include <algorithm>

namespace {

// The outline of the picked face.
constexpr vcl::TColor PickedOutlineColor = 0xFF0000;

} // namespace

VCL_DEFINE_CLASS(TLOFaceWithPreview, "TLOFaceWithPreview")

TLOFaceWithPreview::TLOFaceWithPreview(vcl::TComponent* owner) : TLOFace(owner) {}

// Defined here, where TPictureEx is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete the picture.
TLOFaceWithPreview::~TLOFaceWithPreview() = default;

void TLOFaceWithPreview::UpdatePreview()
{
    // A rendered design is kept across paints until SetStale(true); without a service nothing is
    // rendered.
    if (!FService || (FPreview && !FStale))
        return;
    TLabelData& document = *FService->GetLabelData();
    const int n = GetFaceNo();
    // A face without data starts from an empty picture, so the design it had before cannot stay
    // visible.
    if (!FPreview || !document.FaceHasData(n))
        FPreview = std::make_unique<TPictureEx>();
    document.GetPreview(n, *FPreview);
    FStale = false;
}

void TLOFaceWithPreview::Paint()
{
    UpdatePreview();
    vcl::TCanvas& canvas = *GetDrawCanvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(LogRect());
    vcl::TRect margin;
    FaceInfo().GetMarginRect(margin);
    if (FPreview && FPreview->Graphic() && !FPreview->Graphic()->Empty()) {
        // The clip to the face's shape applies to the picture alone; restoring the DC lifts it
        // before the outline, cut line and caption are drawn.
        const int saved = vcl::SaveDC(canvas.Handle());
        vcl::ExtSelectClipRgn(canvas.Handle(), FaceInfo().CreateRegion(&canvas, false), vcl::RGN_AND);
        canvas.StretchDraw(margin, FPreview->Graphic());
        vcl::RestoreDC(canvas.Handle(), saved);
    }
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(0);
    // Two device pixels are converted to logical units, so the outline looks equally thick at any
    // zoom: at 5 units per pixel the width is 10. If the difference rounds to 0, max keeps it at
    // 1.
    if (FaceSelected() && Site()) {
        const vcl::TPoint a = Site()->DevToLog(vcl::TPoint{0, 0});
        const vcl::TPoint b = Site()->DevToLog(vcl::TPoint{2, 2});
        canvas.Pen()->SetWidth(std::max(1, b.X - a.X));
        canvas.Pen()->SetStyle(vcl::TPenStyle::psInsideFrame);
        canvas.Pen()->SetColor(PickedOutlineColor);
    }
    FaceInfo().DrawFace(canvas, false, false);
    // GDI draws dotted lines only with thin pens, so the width of a picked outline is reset to 0
    // here.
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(0);
    FaceInfo().DrawCutLine(canvas, false);
    PaintInfo();
}

void SetServiceOfPreviewFaces(TDrawSite* site, ImWizService* service)
{
    for (int n = 0; n < GetFaceCountOnSite(site); ++n)
        if (auto* face = dynamic_cast<TLOFaceWithPreview*>(GetFaceOnSite(site, n)))
            face->SetService(service);
}

void MarkPreviewFaceStale(TDrawSite* site, int n)
{
    // Only marks and invalidates; the design is rendered again in the face's next Paint.
    if (auto* face = dynamic_cast<TLOFaceWithPreview*>(GetFaceOnSite(site, n))) {
        face->SetStale(true);
        face->Invalidate();
    }
}

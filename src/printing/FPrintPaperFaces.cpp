// The faces of the print dialog's sheet picture.
#include "printing/FPrintPaper.h"

#include "document/draw/UDrawSite.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"

#include "imaging/UCanvas.h"
#include "imaging/UPictureEx.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Region.h"

VCL_DEFINE_CLASS(TLOFaceForPrintPaper, "TLOFaceForPrintPaper")

namespace {

// As a COLORREF the bytes run blue, green, red from the top, so 16711680 is 0xFF0000, full blue.
constexpr vcl::TColor SelectedOutline = static_cast<vcl::TColor>(16711680); // blue

// The dialog whose picture the face is on.
const TfrmPrintPaper* DialogOf(const TDrawObject& face)
{
    // Gives null when the face is on no site or the site's owner is another kind of component;
    // LoadPreview then leaves the preview empty.
    const TDrawSite* site = face.Site();
    return site ? dynamic_cast<const TfrmPrintPaper*>(site->Owner()) : nullptr;
}

} // namespace

TLOFaceForPrintPaper::TLOFaceForPrintPaper(vcl::TComponent* owner)
    : TLOFace(owner), FPreview(std::make_unique<TPictureEx>())
{
}

TLOFaceForPrintPaper::~TLOFaceForPrintPaper() = default;

void TLOFaceForPrintPaper::LoadPreview()
{
    // Set before the lookup, so there is one attempt per face: a face without a dialog or document
    // does not try again at each repaint, and a document set later is not picked up.
    FPreviewLoaded = true;
    const TfrmPrintPaper* dialog = DialogOf(*this);
    if (dialog && dialog->LabelData())
        dialog->LabelData()->GetPreview(GetFaceNo(), *FPreview);
}

void TLOFaceForPrintPaper::Paint()
{
    if (!FPreviewLoaded)
        LoadPreview();
    vcl::TCanvas& canvas = *GetDrawCanvas();
    const TFaceInfo& face = FaceInfo();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    if (FaceSelected()) {
        if (FPreview->Graphic() && !FPreview->Graphic()->Empty()) {
            const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
            const vcl::HRGN region = face.CreateRegion(&canvas, true);
            // RGN_AND only narrows the clip already in force, so the preview stays inside the
            // face's shape and inside the area being repainted.
            vcl::ExtSelectClipRgn(canvas.Handle(), region, vcl::RGN_AND);
            vcl::TRect margin;
            face.GetMarginRect(margin);
            canvas.StretchDraw(margin, FPreview->Graphic());
        }
        // With a clear brush DrawFace adds just the outline and leaves the preview visible. A face
        // not chosen keeps the solid white brush and is filled.
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    }
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(0);
    if (FaceSelected()) {
        // Turns two device pixels into logical units, so the outline looks equally thick at any
        // scale. If a pixel is 5 units wide, the points end 10 apart and the pen is 10 wide. The
        // difference cancels the origin, and abs covers a mirrored axis.
        vcl::TPoint width[2] = {{0, 0}, {2, 0}};
        vcl::DPtoLP(canvas.Handle(), width, 2);
        canvas.Pen()->SetWidth(std::abs(width[1].X - width[0].X));
        canvas.Pen()->SetStyle(vcl::TPenStyle::psInsideFrame);
        canvas.Pen()->SetColor(SelectedOutline);
    }
    face.DrawFace(canvas, false, false);
    // Back to the thinnest pen before the dots, because GDI draws a wider psDot pen as a solid
    // line.
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    face.DrawCutLine(canvas, false);
    PaintInfo();
}

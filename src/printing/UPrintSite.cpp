/*
 * Runs one print job: Print opens the document, then PrintFaces draws the faces of each copy and
 * PrintFramesAndCutLines draws the lines on top. The page shift in printer pixels is worked out
 * once per job and handed down to every drawing step. Printing() serves as the stop signal and is
 * asked again before each copy, face, band and object. The progress phases nest the same way, so
 * each BeginPhase count has to match the StepIt calls made inside it.
 */
#include "printing/UPrintSite.h"

#include "printing/UPrintSitePages.h"

#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"
#include "foundation/UPhasedProgress.h"

#include "platform/core/ScopeExit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Pen.h"
#include "platform/printing/Printer.h"
#include "platform/text/MathUtil.h"
#include "platform/ui/Application.h"

VCL_DEFINE_CLASS(TPrintSpec, "TPrintSpec")
VCL_DEFINE_CLASS(TPrintSite, "TPrintSite")

bool TPrintSpec::IsFaceChosen(int faceNo) const
{
    // FaceFlags may be shorter than the number of faces; a face beyond its end counts as not
    // chosen.
    return AllFaces || (faceNo >= 0 && static_cast<size_t>(faceNo) < FaceFlags.size() &&
                        FaceFlags[static_cast<size_t>(faceNo)] != 0);
}

void TPrintSpec::SetFaceChosen(int faceNo, bool chosen)
{
    // A negative number would turn into a huge size_t in the resize below.
    if (faceNo < 0)
        return;
    if (FaceFlags.size() < static_cast<size_t>(faceNo) + 1)
        FaceFlags.resize(static_cast<size_t>(faceNo) + 1, 0);
    FaceFlags[static_cast<size_t>(faceNo)] = chosen ? 1 : 0;
}

bool IsBandingEnabled()
{
    return ReadSettingInteger(QStringLiteral("Banding"), 1) != 0;
}

int GetBandDPI(vcl::TCanvas& printerCanvas)
{
    return ReadSettingInteger(QStringLiteral("Banding"), 1) == 1 ? 254 : GetCanvasDPI(printerCanvas);
}

namespace {

bool Printing()
{
    return vcl::Printer()->Printing();
}

void ProcessMessages()
{
    if (vcl::Application)
        vcl::Application->ProcessMessages();
}

} // namespace

TPrintSite::TPrintSite(TLabelData& document, const TPrintSpec& printSpec, TPhasedProgressBase& progress,
                       vcl::TComponent* owner)
    : TDrawSite(owner), FDocument(document), FPrintSpec(printSpec), FProgress(progress)
{
    SetBorder(false);
    Scaler()->SetUnitDPI(254);
    if (const TPaperInfo* paper = document.GetPaperInfo())
        SetLogSize(paper->GetWidth(), paper->GetHeight());
}

void TPrintSite::DoDrawToProgress(int)
{
    // One step of the phase that PrintFace opens with the object count. Handling messages here
    // lets an abort take effect in the middle of a face.
    FProgress.StepIt();
    ProcessMessages();
}

void TPrintSite::DrawObjectTo(TDrawObject* obj)
{
    if (Printing())
        TDrawSite::DrawObjectTo(obj);
}

void TPrintSite::Print()
{
    const TPaperInfo* paper = FDocument.GetPaperInfo();
    if (!paper)
        return;
    vcl::TPrinter* printer = vcl::Printer();
    printer->SetOrientation(paper->Landscape() ? vcl::TPrinterOrientation::poLandscape
                                               : vcl::TPrinterOrientation::poPortrait);
    printer->BeginDoc();
    try {
        // Read after BeginDoc, so that the offsets belong to the orientation set above.
        const vcl::TPoint deviceOffset = GetPrintDeviceOffset();
        FProgress.BeginPhase(1, FPrintSpec.Copies);
        for (int copy = 0; Printing() && copy < FPrintSpec.Copies; ++copy) {
            // BeginDoc has already opened the first page, so three copies need two NewPage calls.
            if (copy > 0)
                printer->NewPage();
            PrintFaces(deviceOffset);
            PrintFramesAndCutLines(deviceOffset);
            FProgress.StepIt();
        }
        FProgress.EndPhase();
    } catch (...) {
        // A sheet that failed half-way is never handed to the printer.
        if (printer->Printing())
            printer->Abort();
        ClearObjects();
        throw;
    }
    // PrintFace leaves its objects on the site, and LoadPrintFace frees them only when another
    // face follows, so the last face is cleared here.
    ClearObjects();
    if (printer->Printing())
        printer->EndDoc();
}

vcl::TPoint TPrintSite::GetPrintDeviceOffset() const
{
    vcl::TCanvas& canvas = *vcl::Printer()->Canvas();
    const vcl::HDC dc = canvas.Handle();
    const int ppi = GetCanvasDPI(canvas);
    // A printer canvas has its origin at the corner of the printable area; subtracting the
    // physical offset moves it to the corner of the paper. At 600 dpi with a physical offset of
    // 100 pixels and Offset.X 20 (2 mm), the result is -100 + 47 = -53.
    return vcl::TPoint{-vcl::GetDeviceCaps(dc, vcl::PHYSICALOFFSETX) + vcl::MulDiv(FPrintSpec.Offset.X, ppi, 254),
                       -vcl::GetDeviceCaps(dc, vcl::PHYSICALOFFSETY) + vcl::MulDiv(FPrintSpec.Offset.Y, ppi, 254)};
}

bool TPrintSite::FaceHasPaperImages(int faceNo) const
{
    if (!FPrintSpec.PrintPaperImage)
        return false;
    const TImagePaperInfo* record = FDocument.GetImagePaperInfo();
    if (!record || faceNo >= record->FaceListCount())
        return false;
    TDOList images;
    record->GetFaceImages(faceNo, images);
    return images.Count() > 0;
}

void TPrintSite::PrintFaces(const vcl::TPoint& deviceOffset)
{
    if (!Printing())
        return;
    const int faceCount = FDocument.GetPaperInfo()->GetFaceCount();
    int chosen = 0;
    for (int n = 0; n < faceCount; ++n)
        if (FPrintSpec.IsFaceChosen(n))
            ++chosen;
    // The phase needs its step count beforehand. A chosen face with nothing to print still makes
    // its step below.
    FProgress.BeginPhase(1, chosen);
    for (int n = 0; Printing() && n < faceCount; ++n) {
        if (FPrintSpec.IsFaceChosen(n)) {
            if (FDocument.FaceHasData(n) || FaceHasPaperImages(n))
                PrintFace(n, deviceOffset);
            FProgress.StepIt();
        }
        ProcessMessages();
    }
    FProgress.EndPhase();
}

void TPrintSite::PrintFace(int faceNo, const vcl::TPoint& deviceOffset)
{
    TFaceInfo face;
    GetPrintFaceInfo(faceNo, face);
    vcl::TRect margin;
    face.GetMarginRect(margin);
    // Offsets that eat the whole face leave nothing to print.
    if (margin.Right <= margin.Left || margin.Bottom <= margin.Top)
        return;

    LoadPrintFace(faceNo);
    vcl::TCanvas& canvas = *vcl::Printer()->Canvas();
    // Holds the clip region from before the face. It is declared ahead of the page, so the page is
    // destroyed first and puts its DC state back before this is released.
    const vcl::TIntf<vcl::IUnknown> clip = SaveClipRegion(canvas);
    ClipToPrintFace(face, deviceOffset);

    vcl::TRect area = Scaler()->LogRectToDev(canvas, margin);
    // The area is ten pixels larger on each side than the margin rectangle; the clip region trims
    // to the face's shape.
    area = vcl::TRect{area.Left - 10, area.Top - 10, area.Right + 10, area.Bottom + 10};
    TGammaPrintPage page(canvas, area, deviceOffset, IsBandingEnabled(), GetBandDPI(canvas), FPrintSpec.ToneFactor);
    FProgress.BeginPhase(1, page.BandCount());
    // NextBand also flushes the band painted before, so Printing() is asked first: after an abort
    // the unfinished band never reaches the target.
    while (Printing() && page.NextBand()) {
        FProgress.BeginPhase(1, static_cast<int32_t>(DrawObjects().size()));
        DrawTo(page.GetCanvas(), vcl::TPoint{0, 0}, 100);
        FProgress.EndPhase();
        FProgress.StepIt();
    }
    FProgress.EndPhase();
}

// The region is built under the shifted and scaled mapping, but selected after the block has put
// that mapping back, because ExtSelectClipRgn takes device units. RGN_AND keeps whatever clipping
// is already in force.
void TPrintSite::ClipToPrintFace(const TFaceInfo& face, const vcl::TPoint& deviceOffset)
{
    vcl::TCanvas& canvas = *vcl::Printer()->Canvas();
    vcl::HRGN region;
    {
        const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
        vcl::OffsetWindowOrgEx(canvas.Handle(), -deviceOffset.X, -deviceOffset.Y, nullptr);
        Scaler()->ApplyTo(canvas);
        region = face.CreateRegion(&canvas, true);
    }
    vcl::ExtSelectClipRgn(canvas.Handle(), region, vcl::RGN_AND);
}

void TPrintSite::PrintFramesAndCutLines(const vcl::TPoint& deviceOffset)
{
    if (!Printing() || (!FPrintSpec.PrintFrame && !FPrintSpec.PrintCutLine))
        return;
    vcl::TCanvas& canvas = *vcl::Printer()->Canvas();
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    // The offset is in pixels, so it is applied before the scaler changes the units. Chosen faces
    // get their lines here even when PrintFaces found nothing to draw on them.
    vcl::OffsetWindowOrgEx(canvas.Handle(), -deviceOffset.X, -deviceOffset.Y, nullptr);
    Scaler()->ApplyTo(canvas);
    const int faceCount = FDocument.GetPaperInfo()->GetFaceCount();
    for (int n = 0; n < faceCount; ++n) {
        if (!FPrintSpec.IsFaceChosen(n))
            continue;
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        TFaceInfo face;
        GetPrintFaceInfo(n, face);
        canvas.Pen()->SetColor(vcl::clBlack);
        // Width 0 is a one-pixel pen under any scaling.
        canvas.Pen()->SetWidth(0);
        if (FPrintSpec.PrintFrame) {
            canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
            face.DrawFace(canvas, false, false);
        }
        if (FPrintSpec.PrintCutLine) {
            canvas.Pen()->SetStyle(vcl::TPenStyle::psDash);
            face.DrawCutLine(canvas, false);
        }
    }
}

void TPrintSite::GetPrintFaceInfo(int faceNo, TFaceInfo& info) const
{
    FDocument.GetPaperInfo()->GetFaceInfo(faceNo, info);
    vcl::TRect r;
    info.GetMarginRect(r);
    // Half the growth goes to the left and top, the rest to the right and bottom. With OuterOffset
    // 15, a face from 100 to 300 becomes 93 to 308: 7 units on one side, 8 on the other. A
    // negative offset shrinks the face and can leave the rectangle empty, which PrintFace checks
    // for.
    const int half = FPrintSpec.OuterOffset / 2;
    info.SetMarginRect(vcl::TRect{r.Left - half, r.Top - half, r.Left - half + (r.Right - r.Left) + FPrintSpec.OuterOffset,
                                  r.Top - half + (r.Bottom - r.Top) + FPrintSpec.OuterOffset});
    info.CutCenterWidth += FPrintSpec.InnerOffset;
    info.CutCenterHeight += FPrintSpec.InnerOffset;
}

vcl::TRect TPrintSite::GetPrintFaceRect(int faceNo) const
{
    TFaceInfo info;
    GetPrintFaceInfo(faceNo, info);
    vcl::TRect r;
    info.GetMarginRect(r);
    return r;
}

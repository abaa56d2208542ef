#include "editor/properties/FPreviewBackImage.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOBackImage.h"
#include "imaging/UScaler.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

constexpr vcl::TColor CutLineColor = 0x808080;

} // namespace

VCL_DEFINE_CLASS(TfrmPreviewBackImage, "TfrmPreviewBackImage")

TfrmPreviewBackImage::TfrmPreviewBackImage(vcl::TComponent* owner)
    : vcl::TForm(owner), FSite(std::make_unique<TDrawSite>(nullptr))
{
    SetName(QStringLiteral("frmPreviewBackImage"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(200, 200);
    pnlPreview = AddControl<TImagePanel>(this, this, QStringLiteral("pnlPreview"), {0, 0, 200, 200});
    pnlPreview->SetAlign(vcl::TAlign::alClient);
    FSite->SetBorder(false);
    FSite->Scaler()->SetUnitDPI(254);
    FSite->SetLogSize(300, 300);
    FImage = new TLOBackImage2004(FSite.get());
    FImage->SetEnabled(false);
    FImage->SetSelectable(false);
    FSite->AddObject(FImage);
    FSite->OnPaintAfter = [this](vcl::TObject*) { DrawFaceOutline(); };
}

TfrmPreviewBackImage::~TfrmPreviewBackImage()
{
    FSite->OnPaintAfter = nullptr;
    FSite.reset();
}

int TfrmPreviewBackImage::Scale() const
{
    return FSite->GetScaler()->Scale();
}

void TfrmPreviewBackImage::UpdateBackImage(TLOBackImage* image)
{
    FImage->SetFillColor(image->FillColor());
    FImage->SetFrameColor(image->FrameColor());
    FImage->SetFrameWidth(image->FrameWidth());
    FImage->SetBlendColor(image->BlendColor());
    FImage->SetBlendPicture(image->BlendPicture());
    FImage->SetBlendRatio(image->BlendRatio());
    Render();
}

void TfrmPreviewBackImage::SetBackImage(TLOBackImage* image)
{
    FImage->SetFaceInfo(image->GetFaceInfo());
    UpdateBackImage(image);
    FitPreview();
}

void TfrmPreviewBackImage::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    FitPreview();
}

void TfrmPreviewBackImage::FitPreview()
{
    vcl::TRect margin;
    FImage->GetFaceInfo()->GetMarginRect(margin);
    const int width = std::max(margin.Right - margin.Left, 1);
    const int height = std::max(margin.Bottom - margin.Top, 1);
    FSite->SetLogSize(width, height);
    const vcl::TRect panel{0, 0, std::max(pnlPreview->width(), 1), std::max(pnlPreview->height(), 1)};
    vcl::TBitmap probe;
    probe.SetSize(1, 1);
    const int scale = std::max(FSite->GetFitScale(*probe.Canvas(), panel, true, true), 1);
    FSite->Scaler()->SetScale(scale);
    FImage->SetLogRect({0, 0, width, height});
    Render();
}

void TfrmPreviewBackImage::Render()
{
    const int scale = FSite->GetScaler()->Scale();
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(std::max(FSite->width(), 1), std::max(FSite->height(), 1));
    bitmap.Canvas()->Brush()->SetColor(pnlPreview->Color());
    bitmap.Canvas()->FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    FSite->DrawTo(*bitmap.Canvas(), vcl::TPoint{0, 0}, scale);
    vcl::TPicture picture;
    picture.Assign(&bitmap);
    pnlPreview->SetPicture(&picture);
    pnlPreview->update();
}

void TfrmPreviewBackImage::DrawFaceOutline()
{
    vcl::TCanvas& canvas = *FSite->GetDrawCanvas();
    const TFaceInfo& face = *FImage->GetFaceInfo();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetMode(vcl::TPenMode::pmXor);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetColor(vcl::clWhite);
    face.DrawFace(canvas, true, false);
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
    canvas.Pen()->SetColor(CutLineColor);
    face.DrawCutLine(canvas, true);
}

#include "editor/properties/FPreviewImageObject.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOImage.h"
#include "foundation/UGeometry.h"
#include "imaging/UImageData.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Panel.h"

namespace {

constexpr int InnerOffset = 4;
constexpr int StartSize = 300;

} // namespace

VCL_DEFINE_CLASS(TfrmPreviewImageObject, "TfrmPreviewImageObject")

TfrmPreviewImageObject::TfrmPreviewImageObject(vcl::TComponent* owner)
    : vcl::TForm(owner), FImage(std::make_unique<TLOImage>(nullptr))
{
    SetName(QStringLiteral("frmPreviewImageObject"));
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(200, 160);
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };

    pnlBase = AddPlainPanel(this, this, QStringLiteral("pnlBase"), {0, 0, width(), height()});
    pnlBase->SetAlign(vcl::TAlign::alClient);
    pnlBase->SetColor(PreviewColor);
    pnlBase->SetBorderWidth(1);
    ipEffect = AddControl<TImagePanel>(this, pnlBase, QStringLiteral("ipEffect"),
                                       {InnerOffset, InnerOffset, width() - 2 * InnerOffset, height() - 2 * InnerOffset});
    ipEffect->Brush()->SetColor(PreviewColor);
    ipEffect->SetBorder(false);
    ipEffect->SetImageBorder(false);

    dsPreview = new TDrawSite(this);
    dsPreview->SetName(QStringLiteral("dsPreview"));
    dsPreview->setParent(this);
    dsPreview->Scaler()->SetUnitDPI(96);
    dsPreview->SetLogSize(StartSize, StartSize);
    dsPreview->SetBorder(false);
    dsPreview->setVisible(false);
    dsPreview->OnPaint = [this](vcl::TObject*) { FMarked = true; };

    FImage->SetEnabled(false);
    FImage->SetSelectable(false);
    dsPreview->AddObject(FImage.get());
}

TfrmPreviewImageObject::~TfrmPreviewImageObject()
{
    if (FImage->Parent())
        FImage->SetParent(nullptr);
}

void TfrmPreviewImageObject::SetImageData(const TImageData* imageData)
{
    FImage->SetImageData(imageData);
    const int angle = FImage->Angle();
    FImage->SetAngle(0);
    FImage->AdjustSizeToPicture();
    FImage->SetAngle(angle);
    Relayout();
}

void TfrmPreviewImageObject::SetArrangedImage(const TLOArrangedImage* image)
{
    SetImageData(image->ImageData());
    FImage->SetFramePicture(image->FramePicture());
    FImage->SetAlphaFrame(image->AlphaFrame());
    MarkAndRender();
}

void TfrmPreviewImageObject::SetImageObject(const TLOImage* image)
{
    FImage->Assign(image);
    FImage->SetAngle(0);
    Relayout();
}

void TfrmPreviewImageObject::Relayout()
{
    // Without a picture the object keeps its size, so that the next picture takes its own.
    if (FImage->ImageData()->IsEmpty()) {
        MarkAndRender();
        return;
    }
    FitPreview();
    FImage->SetLogRect(vcl::TRect{0, 0, dsPreview->LogWidth(), dsPreview->LogHeight()});
    MarkAndRender();
}

void TfrmPreviewImageObject::FitPreview()
{
    vcl::TRect bounds;
    FImage->GetEncloseBounds(bounds);
    dsPreview->SetLogSize(std::max(1, bounds.Right - bounds.Left), std::max(1, bounds.Bottom - bounds.Top));
    const vcl::TRect site{0, 0, dsPreview->width(), dsPreview->height()};
    const vcl::TRect panel{0, 0, ipEffect->width(), ipEffect->height()};
    if (site.Right <= 0 || site.Bottom <= 0 || panel.Right <= 0 || panel.Bottom <= 0)
        return;
    const vcl::TRect fitted = CenterFitRect(site, panel);
    const vcl::TRect target{0, 0, fitted.Right - fitted.Left, fitted.Bottom - fitted.Top};
    vcl::TCanvas& canvas = *dsPreview->GetDrawCanvas();
    const int scale = std::max(1, std::min(dsPreview->GetFitScale(canvas, target, true, false),
                                           dsPreview->GetFitScale(canvas, target, false, true)));
    // The change is always announced.
    if (scale == dsPreview->Scaler()->Scale())
        dsPreview->Scaler()->SetScale(scale + 1);
    dsPreview->Scaler()->SetScale(scale);
}

void TfrmPreviewImageObject::MarkAndRender()
{
    FMarked = true;
    Render();
}

void TfrmPreviewImageObject::Render()
{
    if (!FMarked || !isVisible())
        return;
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(std::max(1, dsPreview->width()), std::max(1, dsPreview->height()));
    bitmap.Canvas()->Brush()->SetColor(ipEffect->Brush()->Color());
    bitmap.Canvas()->FillRect(vcl::TRect{0, 0, bitmap.Width(), bitmap.Height()});
    dsPreview->DrawTo(*bitmap.Canvas(), vcl::TPoint{0, 0}, dsPreview->Scaler()->Scale());
    ipEffect->Picture()->Assign(&bitmap);
    FMarked = false;
}

void TfrmPreviewImageObject::paintEvent(QPaintEvent* event)
{
    vcl::TForm::paintEvent(event);
    Render();
}

void TfrmPreviewImageObject::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    Render();
}

void TfrmPreviewImageObject::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    ipEffect->setGeometry(InnerOffset, InnerOffset, std::max(1, width() - 2 * InnerOffset),
                          std::max(1, height() - 2 * InnerOffset));
    Relayout();
}

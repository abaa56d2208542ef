// The window shown while a sheet prints.
#include "printing/FPrintPaper.h"

#include "controls/FormParts.h"
#include "controls/UImageEx.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "platform/printing/Printer.h"
#include "platform/ui/ProgressBar.h"

VCL_DEFINE_CLASS(TfrmPrinting, "TfrmPrinting")

TfrmPrinting::TfrmPrinting(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmPrinting"));
    SetCaption(QStringLiteral("印刷中です。少しお待ちください．．．"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    SetPosition(vcl::TPosition::poOwnerFormCenter);
    SetDialogFont(this);

    mipPrinting = new TMatrixImagePack(this);
    mipPrinting->SetName(QStringLiteral("mipPrinting"));
    mipPrinting->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    mipPrinting->ImageLoader()->SetResType(QStringLiteral("CBM"));
    mipPrinting->ImageLoader()->SetResName(QStringLiteral("PRINTING"));
    // Loaded before the size is read, since the picture's width and height lay out the whole
    // window.
    mipPrinting->ImageLoader()->LoadImage();
    const int width = mipPrinting->Image()->Width();
    const int height = mipPrinting->Image()->Height();

    Image1 = new TImageEx(this);
    Image1->SetName(QStringLiteral("Image1"));
    Image1->setParent(this);
    Image1->setGeometry(0, 0, width, height);
    Image1->SetImagePack(mipPrinting);
    Image1->SetImageIndex(0);
    // The bar sits directly under the picture and is as wide. A 300 by 120 picture puts it at y =
    // 120, and with its height of 16 the window becomes 300 by 136.
    ProgressBar1 = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("ProgressBar1"), {0, height, width, 16});
    // The range makes a position a percentage, so whoever moves the bar has to scale its progress
    // to 0..100.
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    setFixedSize(width, height + ProgressBar1->height());

    OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
}

void TfrmPrinting::FormCloseQuery(vcl::TObject*, bool& canClose)
{
    // Refused on every path, so closing does not take the window and its progress bar away from
    // printing code that may still be using them. The modal result is what records the wish to
    // stop, and it is set even when no job is printing.
    canClose = false;
    SetModalResult(vcl::mrCancel);
    // A second close, or one while the PDF printer asks for its file, finds no job to abort.
    vcl::TPrinter* printer = vcl::Printer();
    if (printer->Printing())
        printer->Abort();
}

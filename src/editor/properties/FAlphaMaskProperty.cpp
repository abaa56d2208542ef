#include "editor/properties/FAlphaMaskProperty.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/FShadeSelecter.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOAlphaMask.h"
#include "imaging/UColorFill.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Graphic.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Notebook.h"

#include <algorithm>

namespace {

bool HasFigure(const vcl::TPicture& picture)
{
    return picture.Graphic() && !picture.Graphic()->Empty();
}

} // namespace

TAlphaMaskMemory& AlphaMaskMemory()
{
    static TAlphaMaskMemory memory;
    return memory;
}

VCL_DEFINE_CLASS(TfrmAlphaMaskProperty, "TfrmAlphaMaskProperty")

TfrmAlphaMaskProperty::TfrmAlphaMaskProperty(vcl::TComponent* owner)
    : TPropertyDialog(owner, {QStringLiteral("塗り色"), QStringLiteral("位置")}, 5035),
      FCopy(std::make_unique<TLOAlphaMask>(nullptr)), FPicture(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmAlphaMaskProperty"));
    SetCaption(QStringLiteral("シェード図形の設定"));
    SetKeyPreview(false);
    QWidget* colorPage = Notebook1->Page(pgColor);
    btnSelect = AddCaptionedControl<vcl::TBitBtn>(this, colorPage, QStringLiteral("btnSelect"),
                                                  QStringLiteral("図形選択..."), {8, 8, 120, 28});
    btnSelect->setToolTip(QStringLiteral("シェード図形の選択ダイアログを開きます"));
    btnSelect->OnClick = [this](vcl::TObject*) { SelectFigure(); };
    frmFillColor = new TfrmColorSpec(this);
    frmFillColor->SetName(QStringLiteral("frmFillColor"));
    frmFillColor->AfterConstruction();
    Embed(colorPage, frmFillColor, {8, 44, 356, 250});
    frmFillColor->OnChange = [this](vcl::TObject* sender) {
        if (auto* fill = dynamic_cast<TColorSpec*>(sender))
            FCopy->SetFillColor(fill);
    };
    frmPosition = new TfrmPosition(this);
    frmPosition->AfterConstruction();
    Embed(Notebook1->Page(pgPosition), frmPosition, {0, 0, PageWidth, 300});
    frmPosition->OnPositionChange = [this](vcl::TObject*) {
        const TPositionRecord rec = frmPosition->StorePosition();
        if (rec.Width > 0 && rec.Height > 0)
            FCopy->SetLogRect(vcl::TRect{rec.Left, rec.Top, rec.Left + rec.Width, rec.Top + rec.Height});
    };
}

TfrmAlphaMaskProperty::~TfrmAlphaMaskProperty()
{
    ReleaseEmbeddedForms();
    ReleasePreviewCopy(*FCopy);
}

void TfrmAlphaMaskProperty::LoadObject(TLOAlphaMask* mask)
{
    FCopy->Assign(mask);
    dsPreview->AddObject(FCopy.get());
    frmFillColor->SetColorSpec(mask->FillColor());
    FPicture->Assign(mask->Picture());
    frmPosition->LoadPosition(GetPositionRecord(mask));
    FCopy->SetBlendRatio(100);
    FCopy->SetAngle(0);
    FAddMode = IsAddMode(mask);
    UsePageMemory(&AlphaMaskMemory().Page, FAddMode);
    if (FAddMode) {
        frmPosition->esWidth->setEnabled(false);
        frmPosition->esHeight->setEnabled(false);
    }
    FCopy->OnModify = [this](vcl::TObject*) { RefreshPreview(); };
    RefreshPreview();
}

vcl::TModalResult TfrmAlphaMaskProperty::ShowModal()
{
    if (!HasFigure(*FPicture))
        SelectFigure();
    if (!HasFigure(*FPicture))
        return vcl::mrCancel;
    return TPropertyDialog::ShowModal();
}

void TfrmAlphaMaskProperty::SelectFigure()
{
    const std::unique_ptr<TfrmShadeSelecter> selecter(new TfrmShadeSelecter(this));
    selecter->AfterConstruction();
    selecter->SetPicture(FPicture.get());
    if (selecter->ShowModal() != vcl::mrOk)
        return;
    FPicture->Assign(selecter->Picture());
    FCopy->SetPicture(FPicture.get());
    if (FAddMode) {
        FCopy->SetParent(nullptr);
        FCopy->AdjustSizeToPicture();
        dsPreview->AddObject(FCopy.get());
    }
    RefreshPreview();
}

void TfrmAlphaMaskProperty::RefreshPreview()
{
    if (!FCopy->Parent())
        return;
    FitPreviewToCopy(*FCopy);
}

void TfrmAlphaMaskProperty::StoreObject(TLOAlphaMask* mask)
{
    SetPositionRecord(mask, frmPosition->StorePosition());
    mask->SetPicture(FPicture.get());
    mask->SetFillColor(frmFillColor->GetColorSpec());
    if (FAddMode)
        mask->AdjustSizeToPicture();
}

VCL_DEFINE_CLASS(TDOAlphaMaskEditor, "TDOAlphaMaskEditor")

void RegisterAlphaMaskEditor()
{
    DesignerList->RegisterDesigner(new TDOAlphaMaskEditor());
}

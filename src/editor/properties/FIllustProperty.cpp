#include "editor/properties/FIllustProperty.h"

#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FClipEditor.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/FPreviewImageObject.h"
#include "editor/properties/FTransparentEditor.h"
#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialogServices.h"

#include "controls/FormParts.h"
#include "controls/UTabPanel.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOImageGeometry.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "foundation/USupportUtil.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"

TIllustPropertyMemory& IllustPropertyMemory()
{
    static TIllustPropertyMemory memory;
    return memory;
}

VCL_DEFINE_CLASS(TfrmIllustProperty, "TfrmIllustProperty")

TfrmIllustProperty::TfrmIllustProperty(vcl::TComponent* owner)
    : TPictureDialog(owner,
                     {QStringLiteral("イラスト"), QStringLiteral("切り抜き"), QStringLiteral("画質調整"),
                      QStringLiteral("位置")},
                     5020, QSize(650, 480)),
      FImageData(std::make_unique<TImageData>()), FCopy(std::make_unique<TLOArrangedImage>(nullptr)),
      FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          if (id == NID_Changed)
              ImageDataChanged();
      }))
{
    SetName(QStringLiteral("frmIllustProperty"));
    SetCaption(QStringLiteral("イラストの設定"));
    FAdvanced = PropertyDialogServices().AdvancedMode && PropertyDialogServices().AdvancedMode();
    cbWizard = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbWizard"),
                                                   QStringLiteral("ｳｨｻﾞｰﾄﾞ項目"),
                                                   {btnOk->x(), ButtonsBottom, ColumnWidth, 18});
    cbWizard->setVisible(FAdvanced);

    BuildPicturePages(FImageData.get());
    frmClip->OnChange = [this](vcl::TObject*) { FrameChanged(); };
    frmTransparent->SetSelectMode(TfrmTransparentEditor::ModeMultiSource);
    FListener->Attach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());

    frmPosition = new TfrmPosition(this);
    frmPosition->AfterConstruction();
    QWidget* positionPage = Notebook1->Page(pgPosition);
    const QSize positionSize(frmPosition->width() + 8, frmPosition->height() + 8);
    pnlPosition = AddCaptionedControl<vcl::TPanel>(
        this, positionPage, QStringLiteral("pnlPosition"), QString(),
        {(Notebook1->width() - positionSize.width()) / 2, (Notebook1->height() - positionSize.height()) / 2,
         positionSize.width(), positionSize.height()});
    pnlPosition->SetBevelOuter(vcl::TBevelCut::bvRaised);
    frmPosition->setParent(pnlPosition);
    frmPosition->move(4, 4);
    frmPosition->show();
    frmPreview = new TfrmPreviewImageObject(this);
    frmPreview->AfterConstruction();
    EmbedPreview(frmPreview);
    ChoosePage(IllustPropertyMemory().Page);
}

TfrmIllustProperty::~TfrmIllustProperty()
{
    IllustPropertyMemory().Page = PageIndex();
    FListener->Detach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
    ReleaseEmbeddedForms();
    // The pages go while the working image data they follow is still there.
    DestroyComponents();
}

void TfrmIllustProperty::LoadObject(TLOImage* image)
{
    FArranged = dynamic_cast<TLOArrangedImage*>(image) != nullptr;
    if (FArranged)
        frmTransparent->DisableTransparency();
    FCopy->Assign(image);
    FPlaced = image->Parent() != nullptr;
    FImageData->Assign(image->ImageData());
    frmPosition->LoadPosition(GetPositionRecord(image));
    if (!FImageData->IsEmpty()) {
        const TPictureEx* filtered = FImageData->GetFilteredPicture();
        FFittedPictureSize = QSize(filtered->Width(), filtered->Height());
    }
    frmTransparent->ImageSource = image->ImageSource();
    SetCaption(QStringLiteral("イラストの設定"));
    if (FArranged) {
        TDrawSite* site = dynamic_cast<TDrawSite*>(image->Owner());
        if (!site)
            site = image->Site();
        if (site) {
            FCopy->SetBaseWidth(site->LogWidth());
            FCopy->SetBaseHeight(site->LogHeight());
        }
        SetCaption(QStringLiteral("複数イメージの設定"));
        frmTransparent->SetSelectMode(TfrmTransparentEditor::ModeArranged);
        frmTransparent->SourceObject = FCopy.get();
        frmClip->DisableFrameSelection();
    } else {
        frmTransparent->SetSelectMode(TfrmTransparentEditor::ModeMultiSource);
    }
    frmClip->AlphaFrame = image->AlphaFrame();
    frmClip->SetFramePicture(image->FramePicture());
    if (FAdvanced)
        if (const auto wizard = vcl::Supports<IDOWizardInput>(image))
            cbWizard->SetChecked(wizard->GetwizInputEnable());
}

void TfrmIllustProperty::StoreObject(TLOImage* image)
{
    SetPositionRecord(image, frmPosition->StorePosition());
    image->SetImageData(FImageData.get());
    if (FArranged) {
        image->SetFramePicture(FCopy->FramePicture());
        image->SetAlphaFrame(FCopy->AlphaFrame());
    } else {
        image->SetFramePicture(frmClip->GetFramePicture());
        image->SetAlphaFrame(frmClip->AlphaFrame);
    }
    image->SetImageSource(frmTransparent->ImageSource);
    if (FAdvanced)
        if (const auto wizard = vcl::Supports<IDOWizardInput>(image))
            wizard->SetwizInputEnable(cbWizard->Checked());
}

vcl::TModalResult TfrmIllustProperty::ShowModal()
{
    if (FImageData->IsEmpty()) {
        frmTransparent->btnReselect->Click();
        if (FImageData->IsEmpty())
            return vcl::mrCancel;
    }
    return TPictureDialog::ShowModal();
}

QSize TfrmIllustProperty::FittedSize(const vcl::TPicture& picture)
{
    const vcl::TSize size = FitPictureSize(picture, FCopy->LogRect(), FPlaced);
    return {size.cx, size.cy};
}

void TfrmIllustProperty::ImageDataChanged()
{
    TabbedPanel1->SetTabEnabled(pgClip, frmClip->CanClip() && !FArranged);
    TabbedPanel1->SetTabEnabled(pgEffect, frmEffect->CanAdjust());
    if (IsPictureEmpty(FImageData->Picture()))
        return;
    TImageData* copyData = FCopy->ImageData();
    copyData->SetClipFilter(FImageData->ClipFilter());
    copyData->SetBlurFilter(FImageData->BlurFilter());
    copyData->SetLightFilter(FImageData->LightFilter());
    copyData->SetMonotoneFilter(FImageData->MonotoneFilter());
    TPictureEx* filtered = FImageData->GetFilteredPicture();
    const QSize pixels(filtered->Width(), filtered->Height());
    // Only a picture of another pixel size takes a new size; other changes keep the
    // size the user typed and the proportions of a stretched object.
    if (pixels != FFittedPictureSize) {
        FFittedPictureSize = pixels;
        const QSize size = FittedSize(*filtered);
        TPositionRecord rec = frmPosition->StorePosition();
        rec.Width = size.width();
        rec.Height = size.height();
        frmPosition->LoadPosition(rec);
    }
    UpdatePreview();
}

void TfrmIllustProperty::UpdatePreview()
{
    if (!FFirstUpdate) {
        FCopy->SetImageData(FImageData.get());
        const QSize size = FittedSize(*FCopy->ImageData()->GetFilteredPicture());
        FCopy->SetWidth(size.width());
        FCopy->SetHeight(size.height());
        FFirstUpdate = true;
        frmPreview->SetImageObject(FCopy.get());
    }
    if (FArranged)
        frmPreview->SetArrangedImage(FCopy.get());
    else
        frmPreview->SetImageData(FImageData.get());
}

void TfrmIllustProperty::FrameChanged()
{
    FCopy->SetFramePicture(frmClip->GetFramePicture());
    FCopy->SetAlphaFrame(frmClip->AlphaFrame);
    frmPreview->SetImageObject(FCopy.get());
    ImageDataChanged();
}

namespace FIllustProperty {

VCL_DEFINE_CLASS(TDOImageEditor, "TDOImageEditor")

bool TDOImageEditor::EditObject(TDrawObject* obj, bool& canceled)
{
    auto* image = dynamic_cast<TLOImage*>(obj);
    if (!image)
        return false;
    RunPropertyDialog<TfrmIllustProperty>(image, canceled, vcl::Application ? vcl::Application->MainForm() : nullptr);
    return true;
}

} // namespace FIllustProperty

void RegisterImageEditor()
{
    DesignerList->RegisterDesigner(new FIllustProperty::TDOImageEditor());
}

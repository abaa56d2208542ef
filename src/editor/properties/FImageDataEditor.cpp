#include "editor/properties/FImageDataEditor.h"

#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FClipEditor.h"
#include "editor/properties/FTransparentEditor.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"
#include "controls/UTabPanel.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"

TImageDataEditorMemory& ImageDataEditorMemory()
{
    static TImageDataEditorMemory memory;
    return memory;
}

VCL_DEFINE_CLASS(TfrmImageDataEditor, "TfrmImageDataEditor")

TfrmImageDataEditor::TfrmImageDataEditor(vcl::TComponent* owner)
    : TPictureDialog(owner, {QStringLiteral("イメージ"), QStringLiteral("切り抜き"), QStringLiteral("画質調整")}, 5023,
                     QSize(630, 460)),
      FImageData(std::make_unique<TImageData>()),
      FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          if (id == NID_Changed)
              ImageDataChanged();
      }))
{
    SetName(QStringLiteral("frmImageDataEditor"));
    SetCaption(QStringLiteral("イメージの画質調整"));
    TabbedPanel1->setToolTip(QStringLiteral("取り込むイラストの種類を切替えます"));
    BuildPicturePages(FImageData.get());
    ChoosePage(pgImage);
    FListener->Attach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());

    ipPreview = AddControl<TImagePanel>(this, gbPreview, QStringLiteral("ipPreview"),
                                        {6, 18, gbPreview->width() - 12, gbPreview->height() - 24});
    vcl::SetAnchorsOf(ipPreview, {vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                                  vcl::TAnchorKind::akBottom});
    ipPreview->SetImageBorder(true);
    ipPreview->SetBorder(false);
    ipPreview->Brush()->SetColor(0xE6E6E6);
}

TfrmImageDataEditor::~TfrmImageDataEditor()
{
    ImageDataEditorMemory().Tab = TabbedPanel1->TabIndex();
    FListener->Detach(vcl::Supports<IBroadcaster>(FImageData.get()).Get());
    ReleaseEmbeddedForms();
    // The pages go while the working image data they follow is still there.
    DestroyComponents();
}

void TfrmImageDataEditor::SetColorPageMode()
{
    FColorPageMode = true;
}

void TfrmImageDataEditor::SetImageData(const TImageData* imageData)
{
    FImageData->Assign(imageData);
}

vcl::TModalResult TfrmImageDataEditor::ShowModal()
{
    frmTransparent->SetSelectMode(FColorPageMode ? TfrmTransparentEditor::ModeNoReselect
                                                 : TfrmTransparentEditor::ModeUserImage);
    if (FImageData->IsEmpty()) {
        frmTransparent->btnReselect->Click();
        if (FImageData->IsEmpty())
            return vcl::mrCancel;
    }
    return TPictureDialog::ShowModal();
}

void TfrmImageDataEditor::ImageDataChanged()
{
    TabbedPanel1->SetTabEnabled(pgClip, frmClip->CanClip());
    TabbedPanel1->SetTabEnabled(pgEffect, frmEffect->CanAdjust());
    if (!FNotified) {
        FNotified = true;
        const int remembered = ImageDataEditorMemory().Tab;
        if (remembered >= 0 && remembered < TabbedPanel1->Tabs()->Count() && TabbedPanel1->GetTabEnabled(remembered))
            ChoosePage(remembered);
    }
    if (FImageData->IsEmpty())
        return;
    ipPreview->SetTransparent(FImageData->IsTransparent());
    ipPreview->SetPicture(FImageData->GetFilteredPicture());
}

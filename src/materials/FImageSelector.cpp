#include "materials/FImageSelector.h"

#include "materials/FImageFileBrowser.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"

VCL_DEFINE_CLASS(TfrmImageSelector, "TfrmImageSelector")

TfrmImageSelector::TfrmImageSelector(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmImageSelector"));
    SetCaption(QStringLiteral("イメージファイルの選択"));
    resize(560, 460);
    setMinimumSize(420, 320);
    SetDialogFont(this);

    auto* buttons = AddPlainPanel(this, this, QString(), {0, 420, 560, 40});
    buttons->SetAlign(vcl::TAlign::alBottom);
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actOK = new vcl::TAction(this);
    actOK->SetName(QStringLiteral("actOK"));
    actOK->SetCaption(QStringLiteral("OK"));
    actOK->SetActionList(ActionList1);
    actOK->OnUpdate = [this](vcl::TObject*) { actOK->SetEnabled(FileBrowser && FileBrowser->HasSelection()); };
    actOK->OnExecute = [this](vcl::TObject*) { SetModalResult(vcl::mrOk); };
    btnOk = AddControl<vcl::TBitBtn>(this, buttons, QStringLiteral("btnOk"), {376, 6, 84, 28});
    vcl::SetBitBtnAction(btnOk, actOK);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, buttons, QStringLiteral("btnCancel"),
                                                  QStringLiteral("キャンセル"), {468, 6, 84, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    for (QWidget* button : {static_cast<QWidget*>(btnOk), static_cast<QWidget*>(btnCancel)})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 0, 560, 420});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    FileBrowser = new TfrmImageFileBrowser(this);
    FileBrowser->AfterConstruction();
    FormPanel1->EmbedForm(FileBrowser);
    FileBrowser->SetDoubleClickAction(actOK);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmImageSelector::~TfrmImageSelector()
{
    // The hosted browser is a component of this form too: it leaves the panel before either goes.
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

QString TfrmImageSelector::GetFileName() const
{
    return FileBrowser ? FileBrowser->GetSelectedFileName() : QString();
}

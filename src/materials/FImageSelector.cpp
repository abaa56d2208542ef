#include "materials/FImageSelector.h"

#include "materials/DialogButtonBar.h"
#include "materials/FImageFileBrowser.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "platform/ui/ActnList.h"


VCL_DEFINE_CLASS(TfrmImageSelector, "TfrmImageSelector")

TfrmImageSelector::TfrmImageSelector(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmImageSelector"));
    SetCaption(QStringLiteral("イメージファイルの選択"));
    resize(560, 460);
    setMinimumSize(420, 320);
    SetDialogFont(this);

    const TDialogButtonBar bar = AddDialogButtonBar(
        this, 560, false, [this] { return FileBrowser && FileBrowser->HasSelection(); },
        [this] { SetModalResult(vcl::mrOk); });
    ActionList1 = bar.ActionList1;
    actOK = bar.actOK;
    btnOk = bar.btnOk;
    btnCancel = bar.btnCancel;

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

/*
 * Builds a small fixed-size dialog around one edit and keeps its text in step with the URL field.
 * The caller fills URL before showing the form, since OnShow copies it into the edit.
 */
#include "printing/FURLEdit.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

VCL_DEFINE_CLASS(TfrmURLEdit, "TfrmURLEdit")

TfrmURLEdit::TfrmURLEdit(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmURLEdit"));
    SetCaption(QStringLiteral("用紙情報アップデートファイルのURLの変更"));
    resize(460, 96);
    setFixedSize(size());
    SetDialogFont(this);
    edtURL = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtURL"), {44, 14, 404, 22});
    AddLabel(this, this, QStringLiteral("Label1"), QStringLiteral("URL:"), {10, 18}, edtURL);
    btnOK = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), QStringLiteral("OK"), {268, 56, 86, 28});
    btnOK->SetModalResult(vcl::mrOk);
    btnOK->SetDefault(true);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"),
                                                  {362, 56, 86, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    // URL follows the typing before either button is pressed, so it is the modal result that tells
    // a caller whether to take the new text.
    edtURL->OnChange = [this](vcl::TObject*) { URL = edtURL->Text(); };
    OnShow = [this](vcl::TObject*) { edtURL->SetText(URL); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

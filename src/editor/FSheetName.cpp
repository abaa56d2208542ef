/*
 * Asks for a new name for the document's current sheet and writes it back only once it is known to
 * be unique. SetDocument has to run before the dialog is used, because OkClick works through the
 * pointer it stores. The document stays untouched until OkClick accepts the text, so cancelling
 * leaves nothing to undo.
 */
#include "editor/FSheetName.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "document/label/ULabelData.h"
#include "foundation/UAppFrame.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

namespace {

constexpr int MaxSheetName = 50;

} // namespace

VCL_DEFINE_CLASS(TfrmSheetName, "TfrmSheetName")

TfrmSheetName::TfrmSheetName(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSheetName"));
    SetCaption(QStringLiteral("ラベルシート名の設定"));
    SetHelpContext(5057);
    resize(320, 110);
    setFixedSize(size());
    SetDialogFont(this);
    SetKeyPreview(true);
    edtSheetName = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtSheetName"), {12, 30, 296, 22});
    edtSheetName->SetMaxLength(MaxSheetName);
    Label1 = AddLabel(this, this, QStringLiteral("Label1"), QStringLiteral("ラベルシート名を入力してください(&N)"),
                      {12, 10}, edtSheetName);
    btnOK = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), {132, 70, 84, 28});
    btnOK->SetKind(vcl::TBitBtnKind::bkOK);
    // Must follow SetKind, which gives the button the mrOk result. With mrNone a click does not
    // close the form by itself, and OkClick decides the outcome.
    btnOK->SetModalResult(vcl::mrNone);
    btnOK->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {224, 70, 84, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    edtSheetName->OnChange = [this](vcl::TObject*) { btnOK->setEnabled(!edtSheetName->Text().isEmpty()); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmSheetName::SetDocument(TLabelData* document)
{
    FDocument = document;
    edtSheetName->SetText(document->SheetName());
    // Sets the starting state directly, so it does not depend on SetText raising OnChange.
    btnOK->setEnabled(!edtSheetName->Text().isEmpty());
}

void TfrmSheetName::OkClick()
{
    const QString name = edtSheetName->Text();
    vcl::TStringList names;
    FDocument->GetSheetNames(names);
    for (int i = 0; i < names.Count(); ++i) {
        // No entry is skipped, and case is ignored: "Sheet1" is refused when "SHEET1" is in the
        // list.
        if (names.Strings(i).compare(name, Qt::CaseInsensitive) == 0) {
            AppMessageBox(QStringLiteral("指定されたシート名はすでに存在します"), {vcl::TBitBtnKind::bkOK}, 0, 0);
            SetModalResult(vcl::mrNone);
            return;
        }
    }
    FDocument->SetSheetName(name);
    SetModalResult(vcl::mrOk);
}

/*
 * Lets the user correct the number and time in the database's update record. SetPapers fills the
 * two fields, and OkClick builds a new record from them and hands it to the database before
 * closing. A failure on that path shows a message and keeps the dialog open.
 */
#include "printing/FPaperUpdateInfo.h"

#include "printing/VersionUpFile.h"

#include "document/papers/UPapers.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"

#include "foundation/UAppFrame.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

#include <limits>

VCL_DEFINE_CLASS(TfrmPaperUpdateInfo, "TfrmPaperUpdateInfo")

TfrmPaperUpdateInfo::TfrmPaperUpdateInfo(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmPaperUpdateInfo"));
    SetCaption(QStringLiteral("用紙の更新情報"));
    resize(300, 132);
    setFixedSize(size());
    SetDialogFont(this);
    spnPattern = AddControl<TExSpinEdit>(this, this, QStringLiteral("spnPattern"), {130, 14, 100, 22});
    // Negative numbers cannot be entered; the upper limit is the largest 32-bit signed integer.
    spnPattern->SetMinValue(0);
    spnPattern->SetMaxValue(std::numeric_limits<int32_t>::max());
    AddLabel(this, this, QStringLiteral("Label1"), QStringLiteral("パターン番号(&P)"), {12, 18}, spnPattern);
    edtLastUpdate = AddControl<vcl::TEdit>(this, this, QStringLiteral("edtLastUpdate"), {130, 46, 158, 22});
    AddLabel(this, this, QStringLiteral("Label2"), QStringLiteral("最終更新時間(&T)"), {12, 50}, edtLastUpdate);
    btnOK = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), QStringLiteral("OK"), {108, 92, 86, 28});
    btnOK->SetDefault(true);
    // The button gets no modal result of its own, unlike Cancel. OkClick must decide, since the
    // text may turn out to be unusable.
    btnOK->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {202, 92, 86, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

// Reads the record at once, so papers must not be null here, although OkClick copes with a
// database that was never set.
void TfrmPaperUpdateInfo::SetPapers(TPapersV2* papers)
{
    FPapers = papers;
    spnPattern->SetValue(papers->GetUpdateInfo().PPRNo());
    edtLastUpdate->SetText(vcl::DateTimeToStr(papers->GetUpdateInfo().LastUpdate()));
}

void TfrmPaperUpdateInfo::OkClick()
{
    try {
        // The record is a local object, completed before the database sees it. If reading the time
        // throws, the stored record keeps its old number and time.
        TPaperUpdate record(nullptr);
        record.SetPPRNo(spnPattern->Value());
        record.SetLastUpdate(ParseUpdateDate(edtLastUpdate->Text()));
        if (FPapers)
            FPapers->SetUpdateInfo(record);
        SetModalResult(vcl::mrOk);
    } catch (const vcl::Exception&) {
        AppMessageBox(QStringLiteral("日付・時間の指定が正しくありません"), {vcl::TBitBtnKind::bkOK}, 0, 0);
        // Clears the result so that the modal loop goes on and the user can correct the text.
        SetModalResult(vcl::mrNone);
    }
}

/*
 * Asks which albums to delete but deletes nothing itself: the caller reads DeleteAll once the form
 * has closed with mrOk. The current album is preselected, and the OK handler decides whether the
 * form closes.
 */
#include "albums/FDeleteAlbum.h"

#include "albums/AlbumFormParts.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/RadioButton.h"

VCL_DEFINE_CLASS(TfrmDeleteAlbum, "TfrmDeleteAlbum")

TfrmDeleteAlbum::TfrmDeleteAlbum(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmDeleteAlbum"));
    SetCaption(QStringLiteral("アルバムの削除"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 140);
    SetDialogFont(this);
    AddLabel(this, this, QStringLiteral("lblMessage"), QStringLiteral("アルバムの削除方法を選択してください"), {12, 10});
    rbCurrent = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbCurrent"),
                                                       QStringLiteral("現在のアルバム"), {24, 34, 240, 20});
    rbAll = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbAll"),
                                                   QStringLiteral("すべてのアルバムを削除"), {24, 58, 240, 20});
    rbCurrent->SetChecked(true);
    btnOk = AddOkButton(this, this, {100, 102, 92, 28});
    // Cleared so that a click does not close the form by itself, before the question below is
    // answered.
    btnOk->SetModalResult(vcl::mrNone);
    btnOk->OnClick = [this](vcl::TObject*) {
        // With the current album chosen the first test is already true and no question appears.
        // With all chosen, any answer but OK leaves the form open.
        if (!rbAll->Checked() ||
            AppMessageBox(QStringLiteral("すべてのアルバムを削除します。よろしいですか？"),
                          {vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}, 0, 1) == vcl::mrOk)
            SetModalResult(vcl::mrOk);
    };
    btnCancel = AddCancelButton(this, this, {200, 102, 92, 28});
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

bool TfrmDeleteAlbum::DeleteAll() const
{
    return rbAll->Checked();
}

/*
 * Asks where a new album goes and whether it starts as a copy. The two variables below outlive
 * each form: the constructor sets the controls from them and the click handlers write back at
 * once, so a choice is kept even when the dialog is cancelled. The getters read the controls, not
 * the variables.
 */
#include "albums/FAddAlbum.h"

#include "albums/AlbumFormParts.h"

#include "controls/UMiscUtils.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/RadioButton.h"

namespace {

// An index into rbPlace, with the same meaning as the result of AddPlace.
int RememberedPlace = 0;
bool RememberedCopy = false;

} // namespace

VCL_DEFINE_CLASS(TfrmAddAlbum, "TfrmAddAlbum")

TfrmAddAlbum::TfrmAddAlbum(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmAddAlbum"));
    SetCaption(QStringLiteral("アルバムの追加"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(300, 186);
    SetDialogFont(this);
    AddLabel(this, this, QStringLiteral("lblMessage"), QStringLiteral("アルバムの追加方法を選択してください"), {12, 10});
    const char* captions[] = {"最後尾に追加", "現在の位置に追加", "先頭に追加"};
    for (int place = 0; place < 3; ++place) {
        rbPlace[place] = AddCaptionedControl<vcl::TRadioButton>(
            this, this, QStringLiteral("rbPlace%1").arg(place), QString::fromUtf8(captions[place]),
            {24, 34 + 24 * place, 200, 20});
        // Checked before the handler is attached, so setting the initial state cannot write to
        // RememberedPlace.
        rbPlace[place]->SetChecked(place == RememberedPlace);
        rbPlace[place]->OnClick = [place](vcl::TObject*) { RememberedPlace = place; };
    }
    cbCopy = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbCopy"),
                                                 QStringLiteral("現在の内容をコピーする"), {24, 112, 240, 20});
    cbCopy->setToolTip(QStringLiteral("編集中のアルバムをコピーして追加します"));
    cbCopy->SetChecked(RememberedCopy);
    cbCopy->OnClick = [this](vcl::TObject*) { RememberedCopy = cbCopy->Checked(); };
    btnOk = AddOkButton(this, this, {100, 148, 92, 28});
    btnCancel = AddCancelButton(this, this, {200, 148, 92, 28});
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

int TfrmAddAlbum::AddPlace() const
{
    for (int place = 0; place < 3; ++place)
        if (rbPlace[place]->Checked())
            return place;
    // With no button checked the answer is the same as for the first one, at the end.
    return 0;
}

bool TfrmAddAlbum::CopyCurrent() const
{
    return cbCopy->Checked();
}

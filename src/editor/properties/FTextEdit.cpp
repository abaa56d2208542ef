#include "editor/properties/FTextEdit.h"

#include "editor/properties/PropertyDialogServices.h"

#include "controls/FormParts.h"
#include "document/draw/UDOInterfaces.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOText.h"
#include "document/papers/UProductInfo.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"

#include <QPlainTextEdit>

namespace {

constexpr const char* EnglishFieldNames[] = {"COMPANY",   "SECTION",     "TEL",         "FAX",
                                             "ZIP",       "ADDRESS1",    "ADDRESS2",    "HOME PAGE",
                                             "FREE ITEM1", "FREE ITEM2", "FREE ITEM3"};

// The record behind item Index of the field types, or null.
TProductInfo* FieldRecord(int index)
{
    TLabelData* document = PropertyDialogServices().Document ? PropertyDialogServices().Document() : nullptr;
    if (!document)
        return nullptr;
    switch (index) {
    case 0: return document->ProductInfo();
    case 1: return document->CreatorInfoJ();
    case 2: return document->CreatorInfoE();
    default: return nullptr;
    }
}

} // namespace

VCL_DEFINE_CLASS(TfrmTextEdit, "TfrmTextEdit")

TfrmTextEdit::TfrmTextEdit(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmTextEdit"));
    setWindowFlags(Qt::Widget);
    resize(356, 340);
    SetDialogFont(this);
    FAdvanced = PropertyDialogServices().AdvancedMode && PropertyDialogServices().AdvancedMode();

    rbInputNormal = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbInputNormal"),
                                                           QStringLiteral("手入力(&H)"), {8, 4, 120, 20});
    rbInputField = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rbInputField"),
                                                          QStringLiteral("クリエータ・プロダクト情報から(&P)"),
                                                          {130, 4, 220, 20});
    rbInputNormal->SetTag(0);
    rbInputField->SetTag(1);
    rbInputNormal->OnClick = [this](vcl::TObject*) { InputClick(0); };
    rbInputField->OnClick = [this](vcl::TObject*) { InputClick(1); };
    nbInput = AddControl<vcl::TNotebook>(this, this, QStringLiteral("nbInput"), {0, 28, 356, 240});
    nbInput->Pages()->SetCommaText(QStringLiteral("Normal,Field"));

    QWidget* normal = nbInput->Page(0);
    memText = AddControl<vcl::TMemo>(this, normal, QStringLiteral("memText"), {8, 20, 340, 176});
    memText->SetScrollBars(vcl::TScrollStyle::ssBoth);
    memText->SetWordWrap(false);
    memText->OnChange = [this](vcl::TObject*) {
        UpdateCopy();
        btnIkkatsu->setEnabled(btnAlbumInfo->isEnabled() && memText->Lines()->Count() > 0);
    };
    AddLabel(this, normal, QStringLiteral("lblText"), QStringLiteral("文字(&T)"), {8, 2}, memText);
    const auto addSource = [this, normal](const QString& name, const QString& caption, int left, const QString& hint) {
        auto* button = AddCaptionedControl<vcl::TSpeedButton>(this, normal, name, caption, {left, 204, 80, 24});
        button->SetHint(hint);
        return button;
    };
    btnAlbumInfo = addSource(QStringLiteral("btnAlbumInfo"), QStringLiteral("アルバム(&A)"), 8,
                             QStringLiteral("アルバム情報を編集します"));
    btnAlbumInfo->OnClick = [this](vcl::TObject*) { AlbumInfoClick(); };
    btnCDImport = addSource(QStringLiteral("btnCDImport"), QStringLiteral("音楽CD(&D)"), 92,
                            QStringLiteral("音楽CDから曲名情報を取り込みます"));
    btnCDImport->OnClick = [this](vcl::TObject*) { CDImportClick(); };
    btnFolder = addSource(QStringLiteral("btnFolder"), QStringLiteral("フォルダ(&F)"), 176,
                          QStringLiteral("指定されたフォルダのファイルから音楽情報を取り込みます"));
    btnFolder->OnClick = [this](vcl::TObject*) { FolderClick(); };
    btnIkkatsu = addSource(QStringLiteral("btnIkkatsu"), QStringLiteral("一括編集(&C)"), 260, QString());
    btnIkkatsu->OnClick = [this](vcl::TObject*) { IkkatsuClick(); };

    QWidget* field = nbInput->Page(1);
    rgFieldType = AddControl<vcl::TRadioGroup>(this, field, QStringLiteral("rgFieldType"), {8, 0, 340, 44});
    rgFieldType->SetColumns(3);
    rgFieldType->Items()->SetText(QStringLiteral("プロダクト\nクリエーター\nクリエーター(英語)"));
    rgFieldType->OnClick = [this](vcl::TObject*) { FieldTypeClick(); };
    cmbFieldName = AddControl<vcl::TComboBox>(this, field, QStringLiteral("cmbFieldName"), {80, 50, 200, 22});
    cmbFieldName->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbFieldName->SetHint(QStringLiteral("使用するｸﾘｴｰﾀｰ/ﾌﾟﾛﾀﾞｸﾄ情報の項目を選択します"));
    cmbFieldName->OnChange = [this](vcl::TObject*) { FieldNameChange(); };
    AddLabel(this, field, QStringLiteral("lblFieldName"), QStringLiteral("項目(&I)"), {8, 54}, cmbFieldName);
    memField = AddControl<vcl::TMemo>(this, field, QStringLiteral("memField"), {8, 80, 340, 150});
    memField->SetReadOnly(true);
    memField->OnChange = [this](vcl::TObject*) { UpdateCopy(); };

    gbWizard = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbWizard"),
                                                   QStringLiteral("ウィザード設定"), {8, 272, 340, 60});
    cbWizard = AddCaptionedControl<vcl::TCheckBox>(this, gbWizard, QStringLiteral("cbWizard"),
                                                   QStringLiteral("ユーザー入力項目"), {10, 22, 130, 20});
    cbWizard->OnClick = [this](vcl::TObject*) { WizardClick(); };
    edWizard = AddControl<vcl::TEdit>(this, gbWizard, QStringLiteral("edWizard"), {230, 22, 100, 22});
    lblWizard = AddLabel(this, gbWizard, QStringLiteral("lblWizard"), QStringLiteral("入力キャプション"), {144, 26},
                         edWizard);
    gbWizard->setVisible(false);
    nbInput->SetPageIndex(0);
    rbInputNormal->SetChecked(true);
}

void TfrmTextEdit::LoadText(TLOText* copy)
{
    FLoaded = false;
    FCopy = copy;
    const auto wizard = vcl::Supports<IDOWizardInput>(copy);
    gbWizard->setVisible(FAdvanced && wizard);
    if (FAdvanced && wizard) {
        cbWizard->SetChecked(wizard->GetwizInputEnable());
        edWizard->SetText(wizard->GetwizInputCaption());
        WizardClick();
    }
    const int fieldType = static_cast<int>(copy->FieldType());
    if (rgFieldType->ItemIndex() == fieldType)
        FieldTypeClick();
    else
        rgFieldType->SetItemIndex(fieldType);
    (copy->FieldNo() == 0 ? rbInputNormal : rbInputField)->SetChecked(true);
    nbInput->SetPageIndex(copy->FieldNo() == 0 ? 0 : 1);
    if (copy->FieldNo() != 0) {
        cmbFieldName->SetItemIndex(copy->FieldNo() - 1);
        memField->SetLines(copy->Text());
    } else {
        memText->SetLines(copy->Text());
    }
    FLoaded = true;
}

void TfrmTextEdit::StoreText(TLOText* target)
{
    target->SetText(FCopy->Text());
    const auto wizard = vcl::Supports<IDOWizardInput>(target);
    if (FAdvanced && wizard) {
        wizard->SetwizInputEnable(cbWizard->Checked());
        wizard->SetwizInputCaption(edWizard->Text());
    }
    target->SetFieldNo(FCopy->FieldNo());
    target->SetFieldType(FCopy->FieldType());
}

bool TfrmTextEdit::HasText() const
{
    return !rbInputNormal->Checked() || !memText->Editor()->toPlainText().isEmpty();
}

void TfrmTextEdit::FocusInput()
{
    (rbInputNormal->Checked() ? memText : memField)->Editor()->setFocus();
}

void TfrmTextEdit::EnableSources(bool onTextPage)
{
    for (vcl::TSpeedButton* button : {btnAlbumInfo, btnCDImport, btnFolder})
        button->setEnabled(onTextPage);
    btnIkkatsu->setEnabled(onTextPage && memText->Lines()->Count() > 0);
}

void TfrmTextEdit::FieldTypeClick()
{
    const bool loaded = FLoaded;
    FLoaded = false;
    cmbFieldName->Items()->Clear();
    if (rgFieldType->ItemIndex() == 2) {
        for (const char* name : EnglishFieldNames)
            cmbFieldName->Items()->Add(QString::fromLatin1(name));
    } else if (TProductInfo* record = FieldRecord(rgFieldType->ItemIndex())) {
        for (int i = 0; i < record->Items()->Count(); ++i)
            cmbFieldName->Items()->Add(record->Items()->GetItem(i)->FieldName());
    }
    cmbFieldName->SetItemIndex(0);
    FLoaded = loaded;
    FieldNameChange();
}

void TfrmTextEdit::FieldNameChange()
{
    if (ReadSettingBool(QStringLiteral("Special"), false) || cmbFieldName->ItemIndex() < 0)
        return;
    TProductInfo* record = FieldRecord(rgFieldType->ItemIndex());
    const int index = cmbFieldName->ItemIndex();
    // A record may lack the item (an English record of fewer than the eleven fixed names).
    if (record && index < record->Items()->Count())
        memField->SetLines(record->Items()->GetItem(index)->Info());
    else
        memField->Lines()->Clear();
    UpdateCopy();
}

void TfrmTextEdit::InputClick(int tag)
{
    if (tag == 1)
        FieldNameChange();
    nbInput->SetPageIndex(tag);
    UpdateCopy();
}

void TfrmTextEdit::UpdateCopy()
{
    if (!FLoaded || !FCopy)
        return;
    if (rbInputField->Checked()) {
        FCopy->SetText(memField->Lines());
        FCopy->SetFieldNo(cmbFieldName->ItemIndex() + 1);
        FCopy->SetFieldType(static_cast<TFieldType>(std::max(rgFieldType->ItemIndex(), 0)));
    } else {
        FCopy->SetText(memText->Lines());
        FCopy->SetFieldNo(0);
    }
}

void TfrmTextEdit::WizardClick()
{
    edWizard->setEnabled(cbWizard->Checked());
    QPalette palette = lblWizard->palette();
    palette.setColor(QPalette::WindowText, cbWizard->Checked() ? Qt::black : QColor(0xC0, 0xC0, 0xC0));
    lblWizard->setPalette(palette);
}

#include "editor/properties/FJANCodeProperty.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOJANCode.h"
#include "document/text/UJANCode.h"
#include "document/text/UTextUtil.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"

#include <QLineEdit>

namespace {

// The page the dialog was last closed on, for the run.
int JANCodePage = 0;

constexpr int MaxCodeLength = 13;
constexpr int SizeWhenNotANumber = 10;

const QString InvalidCodeMessage = QStringLiteral("JANコードが正しくありません。");

} // namespace

VCL_DEFINE_CLASS(TfrmJANCodeProperty, "TfrmJANCodeProperty")

TfrmJANCodeProperty::TfrmJANCodeProperty(vcl::TComponent* owner)
    : TPropertyDialog(owner, {QStringLiteral("JANコード"), QStringLiteral("文字色"), QStringLiteral("位置")}, 5025)
{
    SetName(QStringLiteral("frmJANCodeProperty"));
    SetCaption(QStringLiteral("JANコードの編集・設定"));
    QWidget* page = Notebook1->Page(pgCode);
    gbCode = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbCode"), QStringLiteral("JANコード(&J)"),
                                                 {8, 8, 356, 56});
    edtJANCode = AddControl<vcl::TEdit>(this, gbCode, QStringLiteral("edtJANCode"), {12, 22, 200, 22});
    edtJANCode->SetMaxLength(MaxCodeLength);
    edtJANCode->setToolTip(QStringLiteral("8桁または13桁のJANコードを入力します"));
    // Digits only: no input method, and a digit keyboard where there is one.
    edtJANCode->setAttribute(Qt::WA_InputMethodEnabled, false);
    edtJANCode->setInputMethodHints(Qt::ImhDigitsOnly);
    if (auto* line = edtJANCode->findChild<QLineEdit*>()) {
        line->setAttribute(Qt::WA_InputMethodEnabled, false);
        line->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    edtJANCode->OnChange = [this](vcl::TObject*) { CodeChanged(); };

    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbOption"), QStringLiteral("オプション"),
                                                   {8, 72, 356, 140});
    cmbFontName = AddControl<vcl::TComboBox>(this, gbOption, QStringLiteral("cmbFontName"), {100, 22, 240, 22});
    cmbFontName->setToolTip(QStringLiteral("JANコードの下側の数字のフォントの種類を指定します"));
    AddLabel(this, gbOption, QStringLiteral("lblFontName"), QStringLiteral("フォント(&F)"), {12, 26}, cmbFontName);
    cmbFontSize = AddControl<vcl::TComboBox>(this, gbOption, QStringLiteral("cmbFontSize"), {100, 52, 80, 22});
    cmbFontSize->setToolTip(QStringLiteral("JANコードの下側の数字のフォントサイズを指定します"));
    for (const char* size : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "32", "36",
                             "48", "72"})
        cmbFontSize->Items()->Add(QString::fromLatin1(size));
    AddLabel(this, gbOption, QStringLiteral("lblFontSize"), QStringLiteral("サイズ(&S)"), {12, 56}, cmbFontSize);
    cbShowNumber = AddCaptionedControl<vcl::TCheckBox>(this, gbOption, QStringLiteral("cbShowNumber"),
                                                       QStringLiteral("数字表示(&N)"), {12, 84, 150, 20});
    cbShowNumber->setToolTip(QStringLiteral("JANコードの下側に数字も表示します"));
    cbShowFrame = AddCaptionedControl<vcl::TCheckBox>(this, gbOption, QStringLiteral("cbShowFrame"),
                                                      QStringLiteral("枠線表示(&R)"), {12, 108, 150, 20});
    cbShowFrame->setToolTip(QStringLiteral("JANコード全体を囲む枠線を表示します"));
    cmbFontName->OnChange = [this](vcl::TObject*) {
        if (!FLoaded)
            return;
        vcl::TFont font;
        font.Assign(FPreview->Font());
        font.SetName(cmbFontName->Text());
        FPreview->SetFont(&font);
    };
    cmbFontSize->OnChange = [this](vcl::TObject*) {
        if (!FLoaded)
            return;
        bool ok = false;
        const int size = cmbFontSize->Text().toInt(&ok);
        vcl::TFont font;
        font.Assign(FPreview->Font());
        font.SetSize(ok ? size : SizeWhenNotANumber);
        FPreview->SetFont(&font);
    };
    cbShowNumber->OnClick = [this](vcl::TObject*) {
        if (FLoaded)
            FPreview->SetShowNumber(cbShowNumber->Checked());
    };
    cbShowFrame->OnClick = [this](vcl::TObject*) {
        if (FLoaded)
            FPreview->SetShowFrame(cbShowFrame->Checked());
    };

    frmFontColor = new TfrmColorSpec(this);
    frmFontColor->SetName(QStringLiteral("frmFontColor"));
    frmFontColor->AfterConstruction();
    Embed(Notebook1->Page(pgColor), frmFontColor, {8, 8, 356, 250});
    frmFontColor->OnChange = [this](vcl::TObject* sender) {
        if (!FLoaded)
            return;
        vcl::TFont font;
        font.Assign(FPreview->Font());
        font.SetColor(dynamic_cast<TColorSpec*>(sender)->Color());
        FPreview->SetFont(&font);
    };

    frmPosition = new TfrmPosition(this);
    frmPosition->AfterConstruction();
    Embed(Notebook1->Page(pgPosition), frmPosition, {0, 0, PageWidth, 300});
    frmPosition->OnPositionChange = [this](vcl::TObject*) {
        if (!FLoaded)
            return;
        const TPositionRecord rec = frmPosition->StorePosition();
        if (rec.Width > 0 && rec.Height > 0)
            FPreview->SetLogRect({rec.Left, rec.Top, rec.Left + rec.Width, rec.Top + rec.Height});
    };
}

TfrmJANCodeProperty::~TfrmJANCodeProperty()
{
    if (FPreview)
        FPreview->OnModify = nullptr;
    ReleaseEmbeddedForms();
}

void TfrmJANCodeProperty::LoadObject(TLOJANCode* code)
{
    FLoaded = false;
    FPreview = new TLOJANCode(dsPreview);
    FPreview->Assign(code);
    FPreview->OnModify = [this](vcl::TObject*) { RefreshPreview(); };
    dsPreview->AddObject(FPreview);
    frmFontColor->SetSolidOnly(true);
    TColorSpec color;
    color.SetColor(code->Font()->Color());
    frmFontColor->SetColorSpec(&color);
    frmPosition->LoadPosition(GetPositionRecord(code));
    FPreview->SetAngle(0);
    vcl::TStringList names;
    GetTrueTypeFontNames(names);
    cmbFontName->SetItems(&names);
    edtJANCode->SetText(code->JANCode());
    cbShowNumber->SetChecked(code->ShowNumber());
    cbShowFrame->SetChecked(code->ShowFrame());
    cmbFontName->SetText(code->Font()->Name());
    cmbFontSize->SetText(QString::number(code->Font()->Size()));
    const bool adding = IsAddMode(code);
    if (adding) {
        SetCaption(QStringLiteral("JANｺｰﾄﾞの追加"));
        frmPosition->esWidth->setEnabled(false);
        frmPosition->esHeight->setEnabled(false);
    }
    UsePageMemory(&JANCodePage, adding);
    FLoaded = true;
    CodeChanged();
}

bool TfrmJANCodeProperty::IsValidEntry() const
{
    const QString entry = edtJANCode->Text();
    if (entry.isEmpty())
        return false;
    for (QChar c : entry)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    if (entry.size() == 7 || entry.size() == 12)
        return true;
    return IsValidJANCode(entry);
}

void TfrmJANCodeProperty::CodeChanged()
{
    if (!FLoaded)
        return;
    FPreview->SetJANCode(CompleteJANCode(edtJANCode->Text()));
    dsPreview->setVisible(IsValidEntry());
    RefreshPreview();
    dsPreview->update();
}

void TfrmJANCodeProperty::CheckOk()
{
    if (!IsValidEntry())
        Refuse(InvalidCodeMessage, pgCode);
}

void TfrmJANCodeProperty::StoreObject(TLOJANCode* code)
{
    code->SetJANCode(CompleteJANCode(edtJANCode->Text()));
    code->SetShowNumber(cbShowNumber->Checked());
    code->SetShowFrame(cbShowFrame->Checked());
    SetPositionRecord(code, frmPosition->StorePosition());
    vcl::TFont font;
    font.Assign(code->Font());
    font.SetColor(frmFontColor->GetSolidColor());
    font.SetName(cmbFontName->Text());
    bool ok = false;
    const int size = cmbFontSize->Text().toInt(&ok);
    if (ok)
        font.SetSize(size);
    font.SetCharset(GetFontCharset(font.Name()));
    code->SetFont(&font);
}

void TfrmJANCodeProperty::RefreshPreview()
{
    if (!FPreview)
        return;
    const vcl::TRect r = FPreview->LogRect();
    FPreview->OnModify = nullptr;
    FPreview->SetLogRect({0, 0, r.Right - r.Left, r.Bottom - r.Top});
    FPreview->OnModify = [this](vcl::TObject*) { RefreshPreview(); };
    dsPreview->SetLogSize(std::max(1, r.Right - r.Left), std::max(1, r.Bottom - r.Top));
    FitPreview();
}

VCL_DEFINE_CLASS(TDOJANCodeEditor, "TDOJANCodeEditor")

void RegisterJANCodeEditor()
{
    DesignerList->RegisterDesigner(new TDOJANCodeEditor());
}

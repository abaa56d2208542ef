#include "editor/properties/FTextProperty.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/FShadowSample.h"
#include "editor/properties/FTextEdit.h"
#include "editor/properties/FTransformProperty.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UTabPanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOWizardText.h"
#include "imaging/UColorFill.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

// The page the dialog was last closed on, for the run.
int TextPage = 0;

const QString NoTextMessage = QStringLiteral("文字が入力されていません");
const QString NoPatternMessage = QStringLiteral("変形パターンが指定されていません");

} // namespace

VCL_DEFINE_CLASS(TfrmTextProperty, "TfrmTextProperty")

TfrmTextProperty::TfrmTextProperty(vcl::TComponent* owner)
    : TfrmTextProperty(owner, QStringLiteral("文字"), 5004, std::make_unique<TLOWizardText>(nullptr))
{
    SetName(QStringLiteral("frmTextProperty"));
    SetCaption(QStringLiteral("文字の編集・設定"));
    frmTextEdit = new TfrmTextEdit(this);
    frmTextEdit->AfterConstruction();
    Embed(Notebook1->Page(pgText), frmTextEdit, {0, 0, PageWidth, PageHeight});
    UsePageMemory(&TextPage, false);
}

TfrmTextProperty::TfrmTextProperty(vcl::TComponent* owner, const QString& firstPage, int helpContext,
                                   std::unique_ptr<TLOText> copy)
    : TPropertyDialog(owner,
                      {firstPage, QStringLiteral("文字色"), QStringLiteral("変形"), QStringLiteral("影"),
                       QStringLiteral("縁取り"), QStringLiteral("位置")},
                      helpContext),
      FCopy(std::move(copy))
{
    frmTextColor = new TfrmColorSpec(this);
    frmTextColor->SetName(QStringLiteral("frmTextColor"));
    frmTextColor->AfterConstruction();
    Embed(Notebook1->Page(pgTextColor), frmTextColor, {8, 8, 356, 250});
    frmTransformProperty = new TfrmTransformProperty(this);
    frmTransformProperty->AfterConstruction();
    Embed(Notebook1->Page(pgProperty), frmTransformProperty, {0, 0, PageWidth, PageHeight});
    BuildShadowPage(Notebook1->Page(pgShadow));
    BuildOutlinePage(Notebook1->Page(pgOutline));
    frmPosition = new TfrmPosition(this);
    frmPosition->AfterConstruction();
    Embed(Notebook1->Page(pgPosition), frmPosition, {0, 0, PageWidth, 300});
    frmPosition->OnPositionChange = [this](vcl::TObject*) {
        const TPositionRecord rec = frmPosition->StorePosition();
        if (rec.Width > 0 && rec.Height > 0)
            FCopy->SetLogRect({rec.Left, rec.Top, rec.Left + rec.Width, rec.Top + rec.Height});
    };
    frmTextColor->OnChange = [this](vcl::TObject* sender) { FCopy->SetTextColor(dynamic_cast<TColorSpec*>(sender)); };
    frmShadowColor->OnChange = [this](vcl::TObject* sender) {
        FCopy->SetShadowColor(dynamic_cast<TColorSpec*>(sender));
    };
    frmOutlineColor->OnChange = [this](vcl::TObject* sender) {
        FCopy->SetOutlineColor(dynamic_cast<TColorSpec*>(sender));
    };
    TabbedPanel1->OnChange = [this](vcl::TObject*) { TabChanged(); };
}

TLOWizardText* TfrmTextProperty::Copy() const
{
    return dynamic_cast<TLOWizardText*>(FCopy.get());
}

TfrmTextProperty::~TfrmTextProperty()
{
    ReleaseEmbeddedForms();
    ReleasePreviewCopy(*FCopy);
}

void TfrmTextProperty::BuildShadowPage(QWidget* page)
{
    rbShadowOn = AddCaptionedControl<vcl::TRadioButton>(this, page, QStringLiteral("rbShadowOn"),
                                                        QStringLiteral("影を付ける(&O)"), {8, 4, 140, 20});
    rbShadowOff = AddCaptionedControl<vcl::TRadioButton>(this, page, QStringLiteral("rbShadowOff"),
                                                         QStringLiteral("付けない(&F)"), {160, 4, 140, 20});
    rbShadowOn->OnClick = [this](vcl::TObject*) { ShadowChanged(); };
    rbShadowOff->OnClick = [this](vcl::TObject*) { ShadowChanged(); };
    frmShadowSample = new TfrmShadowSample(this);
    frmShadowSample->AfterConstruction();
    Embed(page, frmShadowSample, {8, 26, 356, 160});
    frmShadowSample->OnShadowChange = [this](int, int x, int y) {
        FCopy->SetShadowOffsetX(x);
        FCopy->SetShadowOffsetY(y);
    };
    frmShadowColor = new TfrmColorSpec(this);
    frmShadowColor->SetName(QStringLiteral("frmShadowColor"));
    frmShadowColor->AfterConstruction();
    Embed(page, frmShadowColor, {8, 186, 356, 170});
}

void TfrmTextProperty::BuildOutlinePage(QWidget* page)
{
    rbOutlineOn = AddCaptionedControl<vcl::TRadioButton>(this, page, QStringLiteral("rbOutlineOn"),
                                                         QStringLiteral("縁取りを付ける(&O)"), {8, 4, 150, 20});
    rbOutlineOff = AddCaptionedControl<vcl::TRadioButton>(this, page, QStringLiteral("rbOutlineOff"),
                                                          QStringLiteral("付けない(&F)"), {170, 4, 140, 20});
    rbOutlineOn->OnClick = [this](vcl::TObject*) { OutlineChanged(); };
    rbOutlineOff->OnClick = [this](vcl::TObject*) { OutlineChanged(); };
    seOutlineWidth = AddMillimetreEdit(this, page, QStringLiteral("seOutlineWidth"), {120, 30, 60, 22}, 1, 999);
    seOutlineWidth->SetMaxLength(4);
    seOutlineWidth->OnChange = [this](vcl::TObject*) { OutlineChanged(); };
    lblOutlineWidth = AddLabel(this, page, QStringLiteral("lblOutlineWidth"), QStringLiteral("縁取りの太さ(&T)"),
                               {8, 34}, seOutlineWidth);
    lblOutlineUnit = AddLabel(this, page, QStringLiteral("lblOutlineUnit"), QStringLiteral("mm"), {184, 34});
    frmOutlineColor = new TfrmColorSpec(this);
    frmOutlineColor->SetName(QStringLiteral("frmOutlineColor"));
    frmOutlineColor->AfterConstruction();
    Embed(page, frmOutlineColor, {8, 60, 356, 250});
}

void TfrmTextProperty::LoadStylePages(TLOText* text)
{
    FCopy->OnModify = nullptr;
    FCopy->Assign(text);
    frmTransformProperty->LoadText(FCopy.get());
    (text->Outline() ? rbOutlineOn : rbOutlineOff)->SetChecked(true);
    seOutlineWidth->LoadValue(text->OutLineWidth());
    OutlineChanged();
    frmTextColor->SetColorSpec(text->TextColor());
    frmOutlineColor->SetColorSpec(text->OutlineColor());
    frmShadowColor->SetColorSpec(text->ShadowColor());
    frmPosition->LoadPosition(GetPositionRecord(text));
    FCopy->SetAngle(0);
    FCopy->SetBlendRatio(100);
    FCopy->SetBulge(0);
    frmShadowSample->LoadShadow(text->Shadow(), text->ShadowOffsetX(), text->ShadowOffsetY());
    (text->Shadow() != 0 ? rbShadowOn : rbShadowOff)->SetChecked(true);
    ShadowChanged();
}

void TfrmTextProperty::ShowCopy()
{
    dsPreview->AddObject(FCopy.get());
    FCopy->OnModify = [this](vcl::TObject*) { RefreshPreview(); };
    RefreshPreview();
}

void TfrmTextProperty::LoadObject(TLOText* text)
{
    LoadStylePages(text);
    frmTextEdit->LoadText(Copy());
    if (text->Text()->Count() > 0)
        frmTextEdit->memText->SetLines(text->Text());
    if (IsAddMode(text)) {
        SetCaption(QStringLiteral("文字の追加"));
        ChoosePage(pgText);
    }
    TabChanged();
    ShowCopy();
}

void TfrmTextProperty::StoreStylePages(TLOText* text)
{
    SetPositionRecord(text, frmPosition->StorePosition());
    text->SetTextColor(frmTextColor->GetColorSpec());
    text->SetOutlineColor(frmOutlineColor->GetColorSpec());
    text->SetShadowColor(frmShadowColor->GetColorSpec());
    text->SetOutline(rbOutlineOn->Checked());
    if (rbOutlineOn->Checked())
        text->SetOutLineWidth(seOutlineWidth->StoredValue());
    if (rbShadowOn->Checked()) {
        // Unchanged code-table shadows stay codes; any other shadow keeps offsets of its own.
        text->SetShadow(9);
        text->SetShadowOffsetX(frmShadowSample->OffsetX());
        text->SetShadowOffsetY(frmShadowSample->OffsetY());
    } else {
        text->SetShadow(0);
        text->SetShadowOffsetX(0);
        text->SetShadowOffsetY(0);
    }
    text->SetFont(FCopy->Font());
    text->SetCharSpacing(FCopy->CharSpacing());
    text->SetLineSpacing(FCopy->LineSpacing());
    text->SetAlign(FCopy->Align());
    text->SetNumToKnj(FCopy->NumToKnj());
    text->SetVertical(FCopy->Vertical());
    text->SetHanToZen(FCopy->HanToZen());
    text->SetMinusExc(FCopy->MinusExc());
    text->SetDistortionRatio(FCopy->DistortionRatio());
    text->SetCoonsDistortion(FCopy->CoonsDistortion());
    text->SetFeedAngle(FCopy->FeedAngle());
}

void TfrmTextProperty::StoreObject(TLOText* text)
{
    StoreStylePages(text);
    frmTextEdit->StoreText(text);
    if (text->AutoSize())
        text->AdjustSize();
}

void TfrmTextProperty::CheckOk()
{
    if (frmTextEdit && !frmTextEdit->HasText())
        Refuse(NoTextMessage, pgText);
    else if (!frmTransformProperty->IsComplete())
        Refuse(NoPatternMessage, pgProperty);
}

bool TfrmTextProperty::LetsEnterThrough() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && qobject_cast<const QPlainTextEdit*>(focus) != nullptr;
}

void TfrmTextProperty::showEvent(QShowEvent* event)
{
    TPropertyDialog::showEvent(event);
    if (frmTextEdit && PageIndex() == pgText)
        frmTextEdit->FocusInput();
}

void TfrmTextProperty::OutlineChanged()
{
    const bool on = rbOutlineOn->Checked();
    for (QWidget* control : {static_cast<QWidget*>(lblOutlineWidth), static_cast<QWidget*>(seOutlineWidth),
                             static_cast<QWidget*>(lblOutlineUnit)})
        control->setVisible(on);
    frmOutlineColor->setEnabled(on);
    FCopy->SetOutline(on);
    if (on && !seOutlineWidth->IsInvalidValue())
        FCopy->SetOutLineWidth(seOutlineWidth->StoredValue());
}

void TfrmTextProperty::ShadowChanged()
{
    const bool on = rbShadowOn->Checked();
    frmShadowColor->setEnabled(on);
    frmShadowSample->setVisible(on);
    FCopy->SetShadow(on ? frmShadowSample->Direction() : 0);
    if (on) {
        FCopy->SetShadowOffsetX(frmShadowSample->OffsetX());
        FCopy->SetShadowOffsetY(frmShadowSample->OffsetY());
    }
}

void TfrmTextProperty::RefreshPreview()
{
    if (FRefreshing || !FCopy->Parent())
        return;
    const QScopedValueRollback refreshing(FRefreshing, true);
    const vcl::TNotifyEvent modify = std::move(FCopy->OnModify);
    const TPositionRecord rec = frmPosition->StorePosition();
    if (rec.AutoSize) {
        FCopy->SetLogRect({0, 0, 0, 0});
        FCopy->SetAutoSize(true);
        FCopy->AdjustSize();
    }
    const vcl::TRect r = FCopy->LogRect();
    FCopy->SetLogRect({0, 0, r.Right - r.Left, r.Bottom - r.Top});
    vcl::TRect bounds;
    FCopy->GetEncloseBounds(bounds);
    dsPreview->SetLogSize(std::max(1, bounds.Right - bounds.Left), std::max(1, bounds.Bottom - bounds.Top));
    FCopy->MoveBy(-bounds.Left, -bounds.Top);
    FitPreview();
    dsPreview->setVisible(FCopy->Text()->Count() > 0);
    dsPreview->update();
    FCopy->OnModify = modify;
}

void TfrmTextProperty::TabChanged()
{
    Notebook1->SetPageIndex(TabbedPanel1->TabIndex());
    if (frmTextEdit)
        frmTextEdit->EnableSources(PageIndex() == pgText);
    PageShown();
}

VCL_DEFINE_CLASS(TDOTextEditor, "TDOTextEditor")

void RegisterTextEditor()
{
    DesignerList->RegisterDesigner(new TDOTextEditor());
}

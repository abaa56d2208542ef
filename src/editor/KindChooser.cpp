#include "editor/KindChooser.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/RadioButton.h"
#include "platform/core/StringList.h"

VCL_DEFINE_CLASS(TKindChooser, "TKindChooser")

TKindChooser::TKindChooser(vcl::TComponent* owner, const QString& groupCaption,
                           const std::array<TKindEntry, 8>& entries, int& remembered, TDrawSample draw)
    : vcl::TForm(owner)
    , FRemembered(remembered)
{
    resize(392, 260);
    setFixedSize(size());
    SetDialogFont(this);
    SetKeyPreview(true);
    gbButtonBase = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbButtonBase"), groupCaption,
                                                       {8, 8, 200, 244});
    gbSample = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbSample"), QStringLiteral("サンプル"),
                                                   {216, 8, 168, 160});
    Notebook = AddControl<vcl::TNotebook>(this, gbSample, QStringLiteral("Notebook"), {8, 20, 152, 132});
    vcl::TStringList pages;
    for (const TKindEntry& entry : entries)
        pages.Add(QString::fromLatin1(entry.Page));
    Notebook->SetPages(&pages);
    for (int kind = 0; kind < 8; ++kind) {
        const TKindEntry& entry = entries[static_cast<size_t>(kind)];
        auto* button = AddCaptionedControl<vcl::TRadioButton>(this, gbButtonBase, QString::fromLatin1(entry.Name),
                                                              QString::fromUtf8(entry.Caption),
                                                              {12, 22 + kind * 27, 180, 20});
        button->SetTag(kind);
        button->setToolTip(QString::fromUtf8(entry.Hint));
        button->OnClick = [this, kind](vcl::TObject*) { Choose(kind); };
        Buttons[static_cast<size_t>(kind)] = button;
        auto* sample = AddControl<vcl::TPaintBox>(this, Notebook->Page(kind), QString(), {0, 0, 152, 132});
        sample->OnPaint = [sample, kind, draw](vcl::TObject*) {
            draw(*sample->Canvas(), kind, sample->width(), sample->height());
        };
    }
    btnOK = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), {216, 184, 80, 28});
    btnOK->SetKind(vcl::TBitBtnKind::bkOK);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {304, 184, 80, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TKindChooser::showEvent(QShowEvent* event)
{
    const int kind = FRemembered >= 0 && FRemembered < 8 ? FRemembered : 0;
    Buttons[static_cast<size_t>(kind)]->SetChecked(true);
    Choose(kind);
    vcl::TForm::showEvent(event);
}

void TKindChooser::Choose(int kind)
{
    FRemembered = kind;
    Notebook->SetPageIndex(kind);
}

int TKindChooser::Kind() const
{
    for (int kind = 0; kind < 8; ++kind)
        if (Buttons[static_cast<size_t>(kind)]->Checked())
            return kind;
    return 0;
}

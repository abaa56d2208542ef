/*
 * Provides the program's message box, the background pattern of its dialogs and the call that
 * opens its help. ShowMessageForm makes a TfrmMessage, sets its text and buttons and runs it
 * modally. SetButtons decides which of the three buttons show, and FormShow places them from that,
 * so it has to run before the form is shown. The pattern pack is shared by all painting here and
 * is set from outside.
 */
#include "controls/FMessage.h"

#include "controls/ULabelEx.h"
#include "controls/UMiscUtils.h"
#include "controls/UShadowPanel.h"

#include "imaging/UImagePack.h"

#include "foundation/USupportUtil.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontSubstitution.h"
#include "platform/ui/Application.h"

#include <QPalette>

#include <algorithm>
#include <array>
#include <memory>

namespace {

constexpr int ButtonCount = 3;

// Only the pointer is kept, and nothing here frees the pack. It has to stay alive while dialogs
// may paint, or be reset to null.
TImagePack* DialogPattern = nullptr;

// The buttons are made in their tab order.
vcl::TBitBtn* CreateButton(TfrmMessage* form, const QString& name, int left)
{
    auto* button = new vcl::TBitBtn(form);
    button->SetName(name);
    button->setParent(form);
    button->setGeometry(left, 187, 84, 36);
    return button;
}

void SetWindowColor(QWidget* widget, vcl::TColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(color));
    widget->setPalette(palette);
}

} // namespace

VCL_DEFINE_CLASS(TfrmMessage, "TfrmMessage")

TfrmMessage::TfrmMessage(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmMessage"));
    SetCaption(QStringLiteral("frmMessage"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(410, 237);
    SetWindowColor(this, vcl::clWindow);
    QFont font(vcl::FamilyOfFace(QStringLiteral("MS UI Gothic")));
    font.setPixelSize(12);
    setFont(font);

    ShadowPanel1 = new TShadowPanel(this);
    ShadowPanel1->SetName(QStringLiteral("ShadowPanel1"));
    ShadowPanel1->setParent(this);
    ShadowPanel1->setGeometry(12, 12, 382, 156);
    // The same grey is given to the label below, so the text's background blends into the panel.
    // FormCreate likewise changes both together.
    ShadowPanel1->Brush()->SetColor(0xE6E6E6);
    ShadowPanel1->SetShadow(true);
    ShadowPanel1->SetShadowColor(vcl::clBlack);
    ShadowPanel1->SetShadowWidth(2);
    TAlignOffset* offset = ShadowPanel1->AlignOffset();
    offset->SetLeft(16);
    offset->SetTop(18);
    offset->SetRight(18);
    offset->SetBottom(16);

    Label1 = new TLabelEx(this);
    Label1->SetName(QStringLiteral("Label1"));
    Label1->setParent(ShadowPanel1);
    Label1->SetAlign(vcl::TAlign::alClient);
    Label1->SetAlignment(vcl::TAlignment::taCenter);
    Label1->SetLayout(vcl::TTextLayout::tlCenter);
    Label1->SetWordWrap(true);
    Label1->SetColor(0xE6E6E6);
    Label1->Font()->SetName(QStringLiteral("MS UI Gothic"));
    Label1->Font()->SetHeight(-12);

    BitBtn1 = CreateButton(this, QStringLiteral("BitBtn1"), 16);
    BitBtn1->SetKind(vcl::TBitBtnKind::bkOK);
    BitBtn2 = CreateButton(this, QStringLiteral("BitBtn2"), 112);
    BitBtn2->setText(QStringLiteral("キャンセル"));
    BitBtn2->SetModalResult(vcl::mrCancel);
    BitBtn2->SetCancel(true);
    BitBtn3 = CreateButton(this, QStringLiteral("BitBtn3"), 305);
    BitBtn3->SetKind(vcl::TBitBtnKind::bkNo);
    // The text comes after SetKind, because the kind brings a caption of its own.
    BitBtn3->setText(QStringLiteral("キャンセル"));
    BitBtn3->hide();

    OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
    OnShow = [this](vcl::TObject* sender) { FormShow(sender); };
    OnPaint = [this](vcl::TObject* sender) { FormPaint(sender); };
}

vcl::TBitBtn* TfrmMessage::Button(int index) const
{
    // The index is not checked: it has to be from 0 to ButtonCount - 1.
    const std::array<vcl::TBitBtn*, ButtonCount> buttons{BitBtn1, BitBtn2, BitBtn3};
    return buttons[static_cast<size_t>(index)];
}

void TfrmMessage::SetButtons(const std::vector<vcl::TBitBtnKind>& buttons, int defaultIndex, int cancelIndex)
{
    // Kinds after the third are ignored. With fewer kinds than buttons, the remaining buttons are
    // hidden.
    const int shown = std::min(static_cast<int>(buttons.size()), ButtonCount);
    for (int i = 0; i < ButtonCount; ++i) {
        vcl::TBitBtn* button = Button(i);
        if (i >= shown) {
            button->hide();
            continue;
        }
        const vcl::TBitBtnKind kind = buttons[static_cast<size_t>(i)];
        button->show();
        button->SetKind(kind);
        // Only OK and Yes keep the picture of their kind; the others get an empty bitmap.
        if (kind != vcl::TBitBtnKind::bkOK && kind != vcl::TBitBtnKind::bkYes) {
            vcl::TBitmap none;
            button->SetGlyph(&none);
        }
    }
    // SetKind also sets the default and cancel flags, so they are cleared after all kinds are set.
    // The two indexes then decide alone, and -1 leaves no such button.
    for (int i = 0; i < ButtonCount; ++i) {
        Button(i)->SetDefault(false);
        Button(i)->SetCancel(false);
    }
    // an index beyond the shown buttons would name a hidden one
    if (defaultIndex >= 0 && defaultIndex < shown)
        Button(defaultIndex)->SetDefault(true);
    if (cancelIndex >= 0 && cancelIndex < shown)
        Button(cancelIndex)->SetCancel(true);
}

void TfrmMessage::FormCreate(vcl::TObject*)
{
    PrepareForm(this);
    if (vcl::Application)
        SetCaption(vcl::Application->Title());
    // At 8 bits or fewer, that is at most 256 colours, the window takes the button face colour.
    if (MessageFormScreenBits()() <= 8) {
        FCtl3D = true;
        SetWindowColor(this, vcl::clBtnFace);
    }
    // With no main form yet, the box uses a button face window with a white panel.
    if (!vcl::Application || !vcl::Application->MainForm()) {
        SetWindowColor(this, vcl::clBtnFace);
        ShadowPanel1->Brush()->SetColor(vcl::clWhite);
        Label1->SetColor(vcl::clWhite);
    }
}

void TfrmMessage::FormShow(vcl::TObject*)
{
    // Measured before any button moves. At the designed places it is 112 - (16 + 84) = 12.
    const int gap = BitBtn2->x() - (BitBtn1->x() + BitBtn1->width());
    std::vector<vcl::TBitBtn*> visible;
    // isHidden tells what SetButtons decided, even if the form itself is not yet on screen.
    for (int i = 0; i < ButtonCount; ++i)
        if (!Button(i)->isHidden())
            visible.push_back(Button(i));
    if (BitBtn3->isHidden()) {
        BitBtn1->setText(QStringLiteral("はい"));
        BitBtn2->setText(QStringLiteral("いいえ"));
        int total = 0;
        for (const vcl::TBitBtn* button : visible)
            total += button->width();
        total += gap * std::max(static_cast<int>(visible.size()) - 1, 0);
        // Centres the row when the third button is hidden. Two buttons take 84 + 12 + 84 = 180 of
        // 410, so they start at 115 and 211; a single one starts at 163. Three buttons keep their
        // designed places.
        int left = (width() - total) / 2;
        for (vcl::TBitBtn* button : visible) {
            button->move(left, button->y());
            left += button->width() + gap;
        }
    }
    // The focus goes to the default button; without one it is left alone.
    for (vcl::TBitBtn* button : visible)
        if (button->Default())
            button->setFocus();
}

void TfrmMessage::FormPaint(vcl::TObject*)
{
    PaintDialogPattern(*Canvas(), vcl::TRect{0, 0, width(), height()});
}

std::function<int()>& MessageFormScreenBits()
{
    // The screen's real colour depth is the default; the returned reference lets a caller put
    // another source in its place.
    static std::function<int()> bits = GetScreenColorBits;
    return bits;
}

void SetDialogPatternPack(TImagePack* pack)
{
    DialogPattern = pack;
}

void PaintDialogPattern(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    // Without a pack nothing is drawn and the window colour shows.
    if (DialogPattern)
        DialogPattern->TileDraw(canvas, rect, 0);
}

vcl::TModalResult ShowMessageForm(const QString& message, const std::vector<vcl::TBitBtnKind>& buttons,
                                  int defaultIndex, int cancelIndex)
{
    // The form has no owner, so the unique_ptr frees it once ShowModal has returned its result.
    auto form = std::make_unique<TfrmMessage>(nullptr);
    form->AfterConstruction();
    form->Label1->SetCaption(message);
    form->SetButtons(buttons, defaultIndex, cancelIndex);
    return form->ShowModal();
}

// The result tells whether a help file is set, not whether a topic was opened.
bool ShowHtmlHelp(uint16_t command, int32_t data)
{
    if (!vcl::Application || vcl::Application->HelpFile().isEmpty())
        return false;
    // the desktop's handler opens no topic and hands back no window to keep inside the work area
    const auto& open = vcl::Application->HelpOpener;
    if (open) {
        // Only HELP_CONTEXT passes data on, as the topic number: 120 arrives as 120. With another
        // command the opener gets 0 in its place.
        if (command == vcl::HELP_CONTEXT)
            open(vcl::Application->HelpFile(), vcl::HELP_CONTEXT, data);
        else
            open(vcl::Application->HelpFile(), command, 0);
    }
    return true;
}

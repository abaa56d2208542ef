/*
 * Builds a dialog step that offers two label layouts and reports the choice through IsMatrix. Each
 * layout has a radio button and a picture button that switch each other on; the radio button holds
 * the answer. The buttons at the foot carry a step code as modal result, which tells the caller
 * where to go after the form closes. A double click on a radio or picture button counts as a click
 * on btnNext.
 */
#include "printing/FEditPaper20.h"

#include "printing/PaperStepParts.h"

#include "imaging/UImagePack.h"
#include "imaging/UResourceImageLoader.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QEvent>

namespace {

constexpr int FormWidth = 480;
constexpr int FormHeight = 300;

TMatrixImagePack* LoadPack(vcl::TComponent* owner, const QString& name, const QString& resource)
{
    auto* pack = new TMatrixImagePack(owner);
    pack->SetName(name);
    // File, type and name have to be set before LoadImage, which needs them to find the bitmap.
    // The pack then divides it into four images in one row, of which ShowPackImage uses the first.
    pack->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    pack->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
    pack->ImageLoader()->SetResName(resource);
    pack->ImageLoader()->LoadImage();
    pack->SetCountCol(4);
    pack->SetCountRow(1);
    return pack;
}

// Image 0 of Pack as the button's one glyph.
void ShowPackImage(vcl::TSpeedButton* button, TMatrixImagePack* pack)
{
    // Without an image 0 the button stays blank but still works as a choice.
    if (pack->InvalidIndex(0))
        return;
    vcl::TBitmap glyph;
    glyph.SetSize(pack->GetImageWidth(0), pack->GetImageHeight(0));
    pack->Draw(*glyph.Canvas(), 0, 0, 0);
    button->SetGlyph(&glyph);
}

} // namespace

VCL_DEFINE_CLASS(TfrmEditPaper20, "TfrmEditPaper20")

TfrmEditPaper20::TfrmEditPaper20(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmEditPaper20"));
    SetCaption(QStringLiteral("用紙の編集・登録-2/3-ラベルのレイアウト"));
    SetHelpContext(5043);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormWidth, FormHeight);
    SetDialogFont(this);

    mipMatrixPaper = LoadPack(this, QStringLiteral("mipMatrixPaper"), QStringLiteral("BTNMATRIXPAPER"));
    mipFreePaper = LoadPack(this, QStringLiteral("mipFreePaper"), QStringLiteral("BTNFREEPAPER"));
    // Radio and button refer to the form's own members, which are filled here. The click handlers
    // copy the pointers, so both controls must exist before either handler is set.
    const auto choice = [this](vcl::TRadioButton*& radio, vcl::TSpeedButton*& button, const QString& name,
                               const QString& caption, const QString& note, TMatrixImagePack* pack, int top) {
        button = AddControl<vcl::TSpeedButton>(this, this, QStringLiteral("btn") + name, {20, top, 104, 80});
        button->SetGroupIndex(1);
        ShowPackImage(button, pack);
        radio = AddCaptionedControl<vcl::TRadioButton>(this, this, QStringLiteral("rb") + name, caption,
                                                       {140, top + 10, 300, 20});
        radio->setToolTip(QStringLiteral("ラベルの種類を選択して下さい"));
        vcl::TLabel* label = AddLabel(this, this, QString(), note, {158, top + 36});
        label->SetAutoSize(false);
        label->SetWordWrap(true);
        label->resize(300, 36);
        button->OnClick = [radio](vcl::TObject*) { radio->SetChecked(true); };
        radio->OnClick = [button](vcl::TObject*) { button->SetDown(true); };
        // btnNext is created further down, so the handler reads it through the form at the time of
        // the click instead of copying a null pointer now.
        button->OnDblClick = [this](vcl::TObject*) { btnNext->click(); };
        radio->installEventFilter(this);
    };
    choice(rbMatrix, btnMatrix, QStringLiteral("Matrix"), QStringLiteral("繰り返しラベル(&M)"),
           QStringLiteral("2×3(6面)のように同じ大きさのラベルが規則正しく並んでいる用紙"), mipMatrixPaper, 20);
    choice(rbFree, btnFree, QStringLiteral("Free"), QStringLiteral("フリーラベル(&R)"),
           QStringLiteral("大きさの異なるラベルが不規則に並んでいる用紙"), mipFreePaper, 120);

    constexpr int top = FormHeight - 38;
    const auto button = [this](const QString& name, const QString& caption, int left, vcl::TModalResult result) {
        auto* b = AddCaptionedControl<vcl::TBitBtn>(this, this, name, caption, {left, top, 86, 28});
        b->SetModalResult(result);
        return b;
    };
    btnCancel = button(QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), FormWidth - 376, StepCancel);
    btnCancel->SetCancel(true);
    btnPrev = button(QStringLiteral("btnPrev"), QStringLiteral("< 戻る(&B)"), FormWidth - 284, StepBack);
    btnNext = button(QStringLiteral("btnNext"), QStringLiteral("次へ >"), FormWidth - 196, StepNext);
    btnNext->SetDefault(true);
    btnFinish = button(QStringLiteral("btnFinish"), QStringLiteral("完了(&F)"), FormWidth - 98, StepFinish);
    // Comes after both choices are built, since it touches all four controls.
    SetMatrix(true);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmEditPaper20::~TfrmEditPaper20() = default;

// Sets the radio button and its picture button directly, so the two agree without relying on a
// click handler.
void TfrmEditPaper20::SetMatrix(bool value)
{
    (value ? rbMatrix : rbFree)->SetChecked(true);
    (value ? btnMatrix : btnFree)->SetDown(true);
}

bool TfrmEditPaper20::IsMatrix() const
{
    return rbMatrix->Checked();
}

bool TfrmEditPaper20::eventFilter(QObject* watched, QEvent* event)
{
    // The radio buttons' double click is caught here, where returning true keeps the event from
    // the radio button itself.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == rbMatrix || watched == rbFree)) {
        btnNext->click();
        return true;
    }
    return vcl::TForm::eventFilter(watched, event);
}

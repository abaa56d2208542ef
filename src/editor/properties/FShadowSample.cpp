#include "editor/properties/FShadowSample.h"

#include "editor/properties/PropertyDialogServices.h"

#include "controls/FormParts.h"
#include "controls/USpinEdit.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOText.h"
#include "imaging/UColorFill.h"
#include "imaging/UImagePack.h"
#include "imaging/UResourceImageLoader.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QScopedValueRollback>

#include <cstdlib>

namespace {

// The direction code of each button tag, and the signs of its offsets by code.
constexpr int CodeOfTag[8] = {8, 7, 6, 4, 1, 2, 3, 5};
constexpr int SignX[9] = {0, -1, 0, 1, -1, 1, -1, 0, 1};
constexpr int SignY[9] = {0, -1, -1, -1, 0, 0, 1, 1, 1};
constexpr int SampleSize = 50;
constexpr int ButtonSize = 24;

int TagOfCode(int code)
{
    for (int tag = 0; tag < 8; ++tag)
        if (CodeOfTag[tag] == code)
            return tag;
    return -1;
}

TMatrixImagePack& ShadowGlyphs()
{
    static TMatrixImagePack* pack = [] {
        auto* made = new TMatrixImagePack(nullptr);
        made->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
        made->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
        made->ImageLoader()->SetResName(QStringLiteral("SHADOW"));
        made->ImageLoader()->LoadImage();
        made->SetCountCol(1);
        made->SetCountRow(8);
        return made;
    }();
    return *pack;
}

} // namespace

VCL_DEFINE_CLASS(TfrmShadowSample, "TfrmShadowSample")

TfrmShadowSample::TfrmShadowSample(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmShadowSample"));
    setWindowFlags(Qt::Widget);
    resize(356, 160);
    SetDialogFont(this);
    constexpr int gridLeft = 8;
    constexpr int gridTop = 2;
    constexpr int cell = SampleSize + 2;
    for (int tag = 0; tag < 8; ++tag) {
        const int code = CodeOfTag[tag];
        const int column = SignX[code] + 1;
        const int row = SignY[code] + 1;
        const int left = gridLeft + column * cell + (cell - ButtonSize) / 2;
        const int top = gridTop + row * cell + (cell - ButtonSize) / 2;
        auto* button = AddControl<vcl::TSpeedButton>(this, this, QStringLiteral("btnDirection%1").arg(tag),
                                                     {left, top, ButtonSize, ButtonSize});
        button->SetTag(tag);
        button->SetGroupIndex(1);
        SetPackGlyph(button, &ShadowGlyphs(), tag, 4);
        button->OnClick = [this](vcl::TObject*) {
            FKeepLoaded = false;
            SliderChange();
        };
        btnDirections[static_cast<size_t>(tag)] = button;
    }
    dsSample = new TDrawSite(this);
    dsSample->SetName(QStringLiteral("dsSample"));
    dsSample->setParent(this);
    dsSample->move(gridLeft + cell + 2, gridTop + cell + 2);
    dsSample->Scaler()->SetUnitDPI(96);
    dsSample->SetLogSize(SampleSize, SampleSize);
    dsSample->SetBorder(false);
    dsSample->SetColor(vcl::clWhite);
    dsSample->SetEnabled(false);
    SampleText = new TLOText(dsSample);
    SampleText->Text()->SetText(QStringLiteral("Ａ"));
    SampleText->SetLogRect({13, 7, 13 + SampleSize, 7 + SampleSize});
    SampleText->SetShadow(9);
    TColorSpec grey;
    grey.SetColor(vcl::TColor(0x808080));
    SampleText->SetShadowColor(&grey);
    dsSample->AddObject(SampleText);

    AddLabel(this, this, QStringLiteral("lblDistance"), QStringLiteral("影までの距離"), {190, 8});
    AddLabel(this, this, QStringLiteral("lblShort"), QStringLiteral("短"), {190, 34});
    TrackBar1 = AddControl<vcl::TTrackBar>(this, this, QStringLiteral("TrackBar1"), {206, 26, 120, 32});
    TrackBar1->SetMax(MaxDistance);
    TrackBar1->SetLineSize(2);
    TrackBar1->SetFrequency(5);
    TrackBar1->SetHint(QStringLiteral("文字から影までの距離を調節します"));
    AddLabel(this, this, QStringLiteral("lblLong"), QStringLiteral("長"), {330, 34});
    AddLabel(this, this, QStringLiteral("lblSizeOf"), QStringLiteral("文字サイズの"), {190, 70});
    seShadowDistance = AddControl<TExSpinEdit>(this, this, QStringLiteral("seShadowDistance"), {262, 66, 50, 22});
    seShadowDistance->SetMinValue(0);
    seShadowDistance->SetMaxValue(MaxDistance);
    seShadowDistance->setToolTip(QStringLiteral("最小0%～最大40%の範囲で入力できます"));
    AddLabel(this, this, QStringLiteral("lblPercent"), QStringLiteral("%"), {316, 70});
    TrackBar1->OnChange = [this](vcl::TObject*) {
        if (FLoading)
            return;
        FKeepLoaded = false;
        SliderChange();
    };
    seShadowDistance->OnChange = [this](vcl::TObject*) {
        if (!FLoading && !seShadowDistance->IsInvalidValue())
            TrackBar1->SetPosition(seShadowDistance->Value());
    };
    DownButton(8);
    {
        const QScopedValueRollback loading(FLoading, true);
        TrackBar1->SetPosition(DefaultDistance);
    }
    SliderChange();
}

void TfrmShadowSample::LoadShadow(int code, int x, int y)
{
    FKeepLoaded = false;
    FDirection = code;
    FOffsetX = x;
    FOffsetY = y;
    {
        const QScopedValueRollback loading(FLoading, true);
        if (code >= 0 && code <= 8) {
            if (code > 0)
                DownButton(code);
            TrackBar1->SetPosition(DefaultDistance);
        } else if (code == 9 && (x != 0 || y != 0)) {
            const int signX = x > 0 ? 1 : x < 0 ? -1 : 0;
            const int signY = y > 0 ? 1 : y < 0 ? -1 : 0;
            for (int candidate = 1; candidate <= 8; ++candidate)
                if (SignX[candidate] == signX && SignY[candidate] == signY)
                    DownButton(candidate);
            TrackBar1->SetPosition(signX != 0 && !(signX < 0 && signY > 0) ? std::abs(x) : std::abs(y));
        }
    }
    // Offsets of their own keep their values until the user changes something.
    FKeepLoaded = code == 9 && (x != 0 || y != 0);
    SliderChange();
}

void TfrmShadowSample::SliderChange()
{
    if (!FKeepLoaded) {
        const int d = TrackBar1->Position();
        for (vcl::TSpeedButton* button : btnDirections)
            if (button->Down()) {
                FDirection = CodeOfTag[button->Tag()];
                FOffsetX = SignX[FDirection] * d;
                FOffsetY = SignY[FDirection] * d;
            }
    }
    Report();
    SampleText->SetShadowOffsetX(FOffsetX / 4);
    SampleText->SetShadowOffsetY(FOffsetY / 4);
    if (seShadowDistance->Value() != TrackBar1->Position() || seShadowDistance->IsInvalidValue()) {
        const QScopedValueRollback loading(FLoading, true);
        seShadowDistance->SetValue(TrackBar1->Position());
    }
}

void TfrmShadowSample::DownButton(int code)
{
    const int tag = TagOfCode(code);
    if (tag >= 0)
        btnDirections[static_cast<size_t>(tag)]->SetDown(true);
}

void TfrmShadowSample::Report()
{
    if (OnShadowChange)
        OnShadowChange(FDirection, FOffsetX, FOffsetY);
}

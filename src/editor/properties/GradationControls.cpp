#include "editor/properties/GradationControls.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FGradePattern2001.h"
#include "editor/properties/FocusFrame.h"

#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/UPaintPanel.h"
#include "controls/USpinEdit.h"
#include "imaging/UColorFill.h"
#include "imaging/UGradationColors.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace {

// Speed buttons as the page places them.
constexpr auto AddButton = &AddHintedControl<vcl::TSpeedButton>;

// The controls whose handlers the shared colour grid holds, or null.
TGradationControls* GridUser = nullptr;

TExSpinEdit* AddSpin(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds, int min,
                     int max, int increment)
{
    auto* spin = AddControl<TExSpinEdit>(owner, parent, name, bounds);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetIncrement(increment);
    spin->SetValue(min);
    return spin;
}

} // namespace

const TGradationControls::TWorkingColors TGradationControls::DefaultWorkingColors = {
    vcl::TColor(0x00FFFFFF), vcl::TColor(0x00000000), vcl::TColor(0x000000FF), vcl::TColor(0x0000FFFF),
    vcl::TColor(0x0000FF00), vcl::TColor(0x00FFFFFF), vcl::TColor(0x00FFFF00)};

bool NormalizeGradKind(TColorSpec& fill)
{
    rgGradationKind shown;
    switch (fill.GradKind()) {
    case rgGradationKind::rgkBoxToCenter: shown = rgGradationKind::rgkBoxToRim; break;
    case rgGradationKind::rgkCircleToCenter: shown = rgGradationKind::rgkCircleToRim; break;
    case rgGradationKind::rgkConeCounterClockwise: shown = rgGradationKind::rgkConeClockwise; break;
    default: return false;
    }
    fill.GradColors()->Reverse();
    fill.SetGradKind(shown);
    return true;
}

TGradationControls::TGradationControls(vcl::TComponent* owner, QWidget* page, TColorSpec& fill, int kindSize)
    : FOwner(owner), FFill(fill)
{
    BuildKinds(owner, page, kindSize);
    BuildAngle(owner, page);
    BuildColors(owner, page);
}

TGradationControls::~TGradationControls()
{
    if (GridUser != this)
        return;
    GridUser = nullptr;
    if (frmColorGrid) {
        frmColorGrid->OnSelect = nullptr;
        frmColorGrid->OnCancel = nullptr;
    }
}

void TGradationControls::BuildKinds(vcl::TComponent* owner, QWidget* page, int kindSize)
{
    AddLabel(owner, page, QStringLiteral("lblKind"), QStringLiteral("種類"), {8, 4});
    const int tags[] = {0, 1, 3, 5};
    for (int i = 0; i < 4; ++i) {
        auto* panel = AddControl<TPaintPanel>(owner, page, QStringLiteral("pnlKind%1").arg(i),
                                              {12 + i * 62, 24, kindSize, kindSize});
        panel->SetTag(tags[i]);
        panel->OnPaint = [this, panel](vcl::TObject*) {
            TColorSpec copy;
            copy.Assign(&FFill);
            copy.SetKind(TColorSpecKind::cskGradation);
            copy.SetGradKind(static_cast<rgGradationKind>(panel->Tag()));
            copy.Paint(*panel->Canvas(), vcl::TRect{0, 0, panel->width(), panel->height()});
        };
        panel->OnClick = [this, panel](vcl::TObject*) {
            FFill.SetGradKind(static_cast<rgGradationKind>(panel->Tag()));
            PlaceFocusFrame();
        };
        pnlKinds[static_cast<size_t>(i)] = panel;
    }
    shpFocus = new TFocusFrame(page, 4);
}

void TGradationControls::BuildAngle(vcl::TComponent* owner, QWidget* page)
{
    AddLabel(owner, page, QStringLiteral("lblAngle"), QStringLiteral("方向"), {8, 84});
    tbAngle = AddControl<vcl::TTrackBar>(owner, page, QStringLiteral("tbAngle"), {40, 80, 200, 30});
    tbAngle->SetMax(359);
    tbAngle->SetPageSize(45);
    tbAngle->SetFrequency(10);
    tbAngle->SetHint(QStringLiteral("グラテーションの向きを設定します"));
    seAngle = AddSpin(owner, page, QStringLiteral("seAngle"), {244, 82, 56, 22}, 0, 359, 10);
    seAngle->setToolTip(QStringLiteral("0～359の範囲で方向を指定して下さい"));
    AddLabel(owner, page, QStringLiteral("lblDegree"), QStringLiteral("度"), {304, 86});
    tbAngle->OnChange = [this](vcl::TObject*) {
        if (FLoading)
            return;
        FFill.SetGradAngle(tbAngle->Position());
        {
            const QScopedValueRollback loading(FLoading, true);
            seAngle->SetValue(tbAngle->Position());
        }
        RepaintKinds();
    };
    seAngle->OnChange = [this](vcl::TObject*) {
        if (!FLoading && !seAngle->IsInvalidValue())
            tbAngle->SetPosition(seAngle->Value());
    };
}

void TGradationControls::BuildColors(vcl::TComponent* owner, QWidget* page)
{
    AddLabel(owner, page, QStringLiteral("lblColNum"), QStringLiteral("色数"), {8, 118});
    seColNum = AddSpin(owner, page, QStringLiteral("seColNum"), {40, 114, 40, 22}, 2, 7, 1);
    seColNum->SetMaxLength(1);
    seColNum->setToolTip(QStringLiteral("2～7の間で色数を指定して下さい"));
    seColNum->OnChange = [this](vcl::TObject*) {
        if (FLoading || seColNum->IsInvalidValue())
            return;
        FFill.SetGradColNum(seColNum->Value());
        StoreWorkingColors();
        RepaintKinds();
    };
    for (int slot = 0; slot < ColorSlots; ++slot) {
        auto* button = AddButton(owner, page, QStringLiteral("btnColor%1").arg(slot), QString(),
                                 {88 + slot * 30, 112, 28, 28}, QStringLiteral("グラデーションに使用する色を選択します"));
        button->SetTag(slot);
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->OnClick = [this, slot](vcl::TObject*) { ColorButtonClick(slot); };
        btnColors[static_cast<size_t>(slot)] = button;
    }
    AddLabel(owner, page, QStringLiteral("lblRepeat"), QStringLiteral("色の繰返し"), {8, 152});
    AddLabel(owner, page, QStringLiteral("lblTimes"), QStringLiteral("回"), {116, 152});
    seRepeat = AddSpin(owner, page, QStringLiteral("seRepeat"), {72, 148, 40, 22}, 1, 10, 1);
    seRepeat->SetMaxLength(2);
    seRepeat->setToolTip(QStringLiteral("1～10の間で繰り返し回数を指定して下さい"));
    seRepeat->OnChange = [this](vcl::TObject*) {
        if (FLoading || seRepeat->IsInvalidValue())
            return;
        FFill.GradColors()->SetRepeatCount(seRepeat->Value());
        RepaintKinds();
    };
    btnReverse = AddButton(owner, page, QStringLiteral("btnReverse"), QStringLiteral("色を反転"), {132, 148, 76, 24},
                           QStringLiteral("グラテーションの向きを反転させます"));
    btnReverse->OnClick = [this](vcl::TObject*) {
        FFill.GradColors()->Reverse();
        LoadWorkingColors();
        RebuildColorButtons();
        RepaintKinds();
    };
    btnGradSample = AddButton(owner, page, QStringLiteral("btnGradSample"), QStringLiteral("色サンプル..."),
                              {212, 148, 90, 24}, QStringLiteral("サンプル一覧からグラデーションを指定できます"));
    btnGradSample->OnClick = [this](vcl::TObject*) { ChooseSample(); };
}

void TGradationControls::Load()
{
    const QScopedValueRollback loading(FLoading, true);
    tbAngle->SetPosition(FFill.GradAngle());
    seAngle->SetValue(FFill.GradAngle());
    PlaceFocusFrame();
    FWorkingColors = DefaultWorkingColors;
    LoadWorkingColors();
    RebuildColorButtons();
    seColNum->SetValue(FFill.GradColNum());
    seRepeat->SetValue(FFill.GradColors()->RepeatCount());
}

void TGradationControls::RepaintKinds()
{
    for (TPaintPanel* panel : pnlKinds)
        panel->update();
}

void TGradationControls::TakePattern(const vcl::TColor* colors, int count)
{
    FFill.SetGradColNum(count);
    for (int i = 0; i < count; ++i)
        FFill.SetGradColor(i, colors[i]);
    LoadWorkingColors();
    RebuildColorButtons();
    RepaintKinds();
    seColNum->SetValue(count);
}

void TGradationControls::PlaceFocusFrame()
{
    for (TPaintPanel* panel : pnlKinds)
        if (panel->Tag() == static_cast<int>(FFill.GradKind()))
            shpFocus->Surround(*panel, 5);
}

void TGradationControls::StoreWorkingColors()
{
    for (int slot = 0; slot < std::min(FFill.GradColNum(), ColorSlots); ++slot)
        FFill.SetGradColor(slot, FWorkingColors[static_cast<size_t>(slot)]);
    RebuildColorButtons();
}

void TGradationControls::LoadWorkingColors()
{
    for (int slot = 0; slot < std::min(FFill.GradColNum(), ColorSlots); ++slot)
        FWorkingColors[static_cast<size_t>(slot)] = FFill.GradColor(slot);
}

void TGradationControls::RebuildColorButtons()
{
    for (int slot = 0; slot < ColorSlots; ++slot) {
        vcl::TSpeedButton* button = btnColors[static_cast<size_t>(slot)];
        button->setVisible(slot < FFill.GradColNum());
        TfrmColorSpec::MakeColorGlyph(*button, FWorkingColors[static_cast<size_t>(slot)]);
    }
}

void TGradationControls::ColorButtonClick(int slot)
{
    if (!frmColorGrid)
        return;
    vcl::TSpeedButton* button = btnColors[static_cast<size_t>(slot)];
    button->SetDown(true);
    frmColorGrid->SetAllowTransparent(0);
    frmColorGrid->SetColor(FWorkingColors[static_cast<size_t>(slot)]);
    frmColorGrid->move(button->mapToGlobal(QPoint(4, button->height() + 4)));
    GridUser = this;
    frmColorGrid->OnSelect = [this](vcl::TObject*) { GridSelected(); };
    frmColorGrid->OnCancel = [this](vcl::TObject*) { ReleaseColorButtons(); };
    frmColorGrid->Show();
}

void TGradationControls::GridSelected()
{
    for (int slot = 0; slot < ColorSlots; ++slot)
        if (btnColors[static_cast<size_t>(slot)]->Down())
            FWorkingColors[static_cast<size_t>(slot)] = frmColorGrid->GetColor();
    StoreWorkingColors();
    RepaintKinds();
    ReleaseColorButtons();
}

void TGradationControls::ReleaseColorButtons()
{
    for (vcl::TSpeedButton* button : btnColors)
        button->SetDown(false);
}

void TGradationControls::ChooseSample()
{
    const auto picker = std::make_unique<TfrmGradePattern2001>(FOwner);
    picker->AfterConstruction();
    picker->SetColorSpec(&FFill);
    if (picker->ShowModal() != vcl::mrOk)
        return;
    TakePattern(picker->PatternColors().data(), picker->PatternCount());
}

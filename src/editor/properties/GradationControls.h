#pragma once
// TGradationControls: the gradation controls that the colour page and the gradation
// selector share, built on a page of their form and working on the form's fill: the four
// kind pictures with their focus frame, the direction, the colour count with seven colour
// buttons over the working colours, the repeat count, "色を反転" and "色サンプル...", which
// offers the colour patterns (TfrmGradePattern2001).
//
// The working colours are the seven colours behind the buttons: a load resets them to the
// default row and takes the fill's colours into the first slots, seven at most (a fill may
// hold more; they stay in the fill until the user changes the count or a colour).
//
// The shared colour grid holds the handlers of the controls that opened it last; those
// controls clear them when they go, so no freed form's handler stays in the grid.

#include "imaging/URectGrad.h"
#include "platform/graphics/Color.h"

#include <array>

class QWidget;
class TColorSpec;
class TExSpinEdit;
class TFocusFrame;
class TPaintPanel;

namespace vcl {
class TComponent;
class TSpeedButton;
class TTrackBar;
} // namespace vcl

// The kinds that run towards the centre (box, circle) and the counter-clockwise cone
// become their partners with the colours reversed; true when Fill changed.
bool NormalizeGradKind(TColorSpec& fill);

class TGradationControls {
public:
    static constexpr int ColorSlots = 7;
    using TWorkingColors = std::array<vcl::TColor, ColorSlots>;
    static const TWorkingColors DefaultWorkingColors;

    // The controls on Page, owned by Owner, at the colour page's places; the kind
    // pictures are KindSize pixels square.
    TGradationControls(vcl::TComponent* owner, QWidget* page, TColorSpec& fill, int kindSize);
    ~TGradationControls();
    TGradationControls(const TGradationControls&) = delete;
    TGradationControls& operator=(const TGradationControls&) = delete;

    std::array<TPaintPanel*, 4> pnlKinds{};
    TFocusFrame* shpFocus = nullptr;
    vcl::TTrackBar* tbAngle = nullptr;
    TExSpinEdit* seAngle = nullptr;
    TExSpinEdit* seColNum = nullptr;
    std::array<vcl::TSpeedButton*, ColorSlots> btnColors{};
    TExSpinEdit* seRepeat = nullptr;
    vcl::TSpeedButton* btnReverse = nullptr;
    vcl::TSpeedButton* btnGradSample = nullptr;

    // Shows the fill's gradation (normalised by the caller) with the working colours
    // reset; writes nothing into the fill.
    void Load();
    void RepaintKinds();
    const TWorkingColors& WorkingColors() const { return FWorkingColors; }
    // Takes Count colours of a pattern: the fill's colours, the working colours, the
    // buttons and the count box.
    void TakePattern(const vcl::TColor* colors, int count);

private:
    void BuildKinds(vcl::TComponent* owner, QWidget* page, int kindSize);
    void BuildAngle(vcl::TComponent* owner, QWidget* page);
    void BuildColors(vcl::TComponent* owner, QWidget* page);
    void PlaceFocusFrame();
    // Writes the working colours of the slots in use into the fill, then rebuilds the buttons.
    void StoreWorkingColors();
    void LoadWorkingColors();
    void RebuildColorButtons();
    void ColorButtonClick(int slot);
    void GridSelected();
    void ReleaseColorButtons();
    void ChooseSample();

    vcl::TComponent* FOwner;
    TColorSpec& FFill;
    TWorkingColors FWorkingColors = DefaultWorkingColors;
    bool FLoading = false;
};

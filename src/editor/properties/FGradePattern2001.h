#pragma once
// TfrmGradePattern2001: the modal picker of the built-in gradation colour patterns, shown
// as thumbnails in the thumbnail browser. Each thumbnail is the caller's gradation (kind,
// direction, repeat count) with the colours of one pattern; OK hands back the colours of
// the chosen one (PatternCount, PatternColors).
//
// The browser's loader thread paints the thumbnails, each from its own copy of the sample
// (the gradation and the thumbnail size) that the GUI thread froze; a new sample or size
// first stops the pending loads (NotifyChanging), then replaces the frozen one.

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

#include <array>
#include <memory>

class TColorSpec;
class TCustomImagePack;
class TFormPanel;
class TFramedSpeedButton;
class TfrmImageBrowser;
class TStringHolder;
class TPictureEx;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TRadioGroup;
class TStatusBar;
} // namespace vcl

class TfrmGradePattern2001 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmGradePattern2001, vcl::TForm)

    static constexpr int MaxPatternColors = 7;

    explicit TfrmGradePattern2001(vcl::TComponent* owner);
    ~TfrmGradePattern2001() override;

    TFormPanel* pnlBrowser = nullptr;
    TfrmImageBrowser* Browser = nullptr;
    TCustomImagePack* ImagePack = nullptr;
    TStringHolder* Patterns = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actOK = nullptr;
    vcl::TAction* actDoubleClick = nullptr;

    // The gradation the thumbnails show: Spec's kind, angle and colours' repeat count.
    void SetColorSpec(const TColorSpec* spec);
    // The colours of pattern line N in Colors (seven at most); their number.
    int ParsePattern(int n, std::array<vcl::TColor, MaxPatternColors>& colors) const;

    // 0 until OK.
    int PatternCount() const { return FPatternCount; }
    const std::array<vcl::TColor, MaxPatternColors>& PatternColors() const { return FPatternColors; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TSample;

    void BuildControls();
    void SizeClick();
    // Replaces the frozen sample after the pending loads stopped.
    void Freeze(std::shared_ptr<const TSample> sample);
    // On the loader thread: pattern Index painted over a thumbnail from a copy of the sample.
    void PaintPattern(TPictureEx* picture, int index) const;
    void TakeSelected();

    std::shared_ptr<const TSample> FSample;
    std::array<vcl::TColor, MaxPatternColors> FPatternColors{};
    int FPatternCount = 0;
    bool FShown = false;
};

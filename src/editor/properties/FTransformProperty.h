#pragma once
// TfrmTransformProperty: the "変形" page of the text dialogs: font, size and style,
// alignment, slant of multi-line text, character and line spacing, vertical writing, the
// character conversions, and the envelope distortion by one of the shipped patterns
// (UCDDFile.h). It is bound to its host's working copy of the text and changes it at once.
//
// Without a readable pattern file the page works without patterns. A text whose
// distortion is no pattern of the file keeps it ("す  る", no thumbnail) until the user
// switches distortion off or chooses a pattern.
//
// TfrmTransform: the picker of the patterns ("変形パターンの選択"), 24 thumbnails in 4
// columns and 6 rows that scroll by rows; only the cells of patterns in the file choose.

#include "platform/ui/Form.h"

#include <array>
#include <memory>

class TCDDFile;
class TExSpinEdit;
class TFocusFrame;
class TImagePanel;
class TLOText;
class TMatrixImagePack;

namespace vcl {
class TBitBtn;
class TBitmap;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TScrollBar;
class TSpeedButton;
class TTrackBar;
} // namespace vcl

// The picture of pattern Index of "TransformPattern" (94 x 37), empty for an index
// outside the 64 cells.
void GetTransformThumbnail(vcl::TBitmap& thumbnail, int index);

class TfrmTransformProperty : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTransformProperty, vcl::TForm)

    static constexpr int MinFontSize = 1;
    static constexpr int MaxFontSize = 1000;

    explicit TfrmTransformProperty(vcl::TComponent* owner);
    ~TfrmTransformProperty() override;

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TRadioButton* rbTransformOn = nullptr;
    vcl::TRadioButton* rbTransformOff = nullptr;
    vcl::TLabel* lblPatternBtn = nullptr;
    vcl::TSpeedButton* btnTransform = nullptr;
    vcl::TLabel* lblDistortionRatio = nullptr;
    vcl::TTrackBar* tbDistortionRatio = nullptr;
    vcl::TComboBox* cmbFontName = nullptr;
    vcl::TComboBox* cmbFontSize = nullptr;
    vcl::TComboBox* cmbCharSpace = nullptr;
    TExSpinEdit* spnCharSpace = nullptr;
    vcl::TComboBox* cmbLineSpace = nullptr;
    TExSpinEdit* spnLineSpace = nullptr;
    vcl::TCheckBox* cbVertical = nullptr;
    vcl::TCheckBox* cbMinusExc = nullptr;
    vcl::TCheckBox* cbNumToKnj = nullptr;
    vcl::TCheckBox* cbHanToZen = nullptr;
    vcl::TSpeedButton* btnBold = nullptr;
    vcl::TSpeedButton* btnItalic = nullptr;
    vcl::TSpeedButton* btnUnderline = nullptr;
    vcl::TSpeedButton* btnStrikeOut = nullptr;
    std::array<vcl::TSpeedButton*, 4> btnAligns{};
    std::array<vcl::TSpeedButton*, 3> btnFeedAngles{};
    TCDDFile* CDDFile = nullptr;

    void LoadText(TLOText* text);
    // False while distortion is on without a pattern.
    bool IsComplete() const;
    // The bound text's OnModify, when set.
    void NotifyChange();
    int PatternIndex() const { return FPatternIndex; }
    // Shows the picker on the chosen pattern and takes its choice.
    void ChoosePattern();
    // Takes pattern Index of the file; a pattern that cannot be read is reported and
    // leaves the page as it was.
    void UsePattern(int index);

private:
    void BuildControls();
    void DistortionSwitched();
    void SpacingChanged(vcl::TComboBox* combo, TExSpinEdit* spin, bool character);
    void SpinChanged(TExSpinEdit* spin, bool character);
    void StyleClicked();
    void ShowThumbnail();

    TLOText* FText = nullptr;
    int FPatternIndex = -1;
    // Distortion on with a distortion of the text that no pattern of the file has.
    bool FForeignDistortion = false;
    bool FLoading = false;
};

class TfrmTransform : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTransform, vcl::TForm)

    static constexpr int Columns = 4;
    static constexpr int VisibleRows = 6;

    // Count: the patterns that can be chosen.
    TfrmTransform(vcl::TComponent* owner, int count);

    std::array<TImagePanel*, Columns * VisibleRows> Panels{};
    vcl::TScrollBar* ScrollBar1 = nullptr;
    TFocusFrame* shpFocus = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

    // The index handed in (-1 for none) before showing, and out after OK.
    int PatternIndex() const { return FPatternIndex; }
    void SetPatternIndex(int index);
    int SelectedIndex() const { return FSelectedIndex; }
    // Selects cell Tag of the visible rows; a cell without a pattern chooses nothing.
    void PanelClick(int tag);
    int ScrollPosition() const;
    void SetScrollPosition(int position);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadThumbnails();
    void PlaceFocusFrame();

    int FCount;
    int FPatternIndex = -1;
    int FSelectedIndex = 0;
};

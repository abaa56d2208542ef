#pragma once
// TfrmBackEffectEditor: the "画質調整" page of the picture dialogs. It sets the focus
// (blur or sharpen), brightness, contrast and single-colour tint of the host's working
// image data, either by a preset style chosen from thumbnails (TfrmEffectStyleBrowser) or
// value by value. Loading the controls from the filters writes nothing back: only the
// user's changes reach the image data.

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

#include <memory>

class TExSpinEdit;
class TFormPanel;
class TImageData;
class TImagePanel;
class TListener;
class TfrmColorGrid;
class TfrmEffectStyleBrowser;

namespace vcl {
class TAction;
class TPanel;
class TRadioGroup;
class TSpeedButton;
class TTrackBar;
} // namespace vcl

// What the page keeps for the run: the input mode last used (0 the list, 1 the details).
struct TBackEffectEditorValues {
    int InputMode = 0;
};
TBackEffectEditorValues& BackEffectEditorValues();

class TfrmBackEffectEditor : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmBackEffectEditor, vcl::TForm)

    static constexpr vcl::TColor MonochromeColor = 0xFFFFFF;
    static constexpr vcl::TColor SepiaColor = 0x6680A0;

    explicit TfrmBackEffectEditor(vcl::TComponent* owner);
    // Stores the input mode.
    ~TfrmBackEffectEditor() override;

    vcl::TRadioGroup* rgMode = nullptr;
    TFormPanel* pnlList = nullptr;
    TfrmEffectStyleBrowser* StyleBrowser = nullptr;
    vcl::TPanel* pnlDetail = nullptr;
    TImagePanel* pnlSource = nullptr;
    vcl::TTrackBar* tbBrightness = nullptr;
    TExSpinEdit* seBrightness = nullptr;
    vcl::TTrackBar* tbContrast = nullptr;
    TExSpinEdit* seContrast = nullptr;
    vcl::TRadioGroup* rgFocus = nullptr;
    vcl::TRadioGroup* rgMono = nullptr;
    vcl::TSpeedButton* btnColor = nullptr;
    vcl::TAction* actStyleClick = nullptr;
    // Made on first use.
    TfrmColorGrid* ColorGrid = nullptr;

    // Not owned; the page follows its changes.
    void SetImageData(TImageData* imageData);
    // Whether the focus filter can process the picture.
    bool CanAdjust() const;
    vcl::TColor CustomColor() const { return FCustomColor; }

    // The focus choice a blur count shows, and the count a choice writes.
    static int FocusIndexOf(int blurCount);
    static int BlurCountOf(int focusIndex);

private:
    void BuildDetail();
    void ModeClick();
    // The change step: the details loaded, or the styles shown again.
    void ImageDataChanged();
    void LoadDetails();
    void LoadTint(vcl::TColor refColor);
    void MonoClick();
    void ShowCustomColor();
    void ColorClick();
    void StyleClick();

    TImageData* FImageData = nullptr;
    std::unique_ptr<TListener> FListener;
    vcl::TColor FCustomColor = 0xC0C0C0;
    bool FLoading = false;
    bool FClicking = false;
    // The style browser's sample was not yet reduced from the current picture.
    bool FSampleStale = true;
};

#pragma once
// TfrmEffectStyleBrowser: the preset image-quality styles of "Effect.dat" as thumbnails of
// the picture being adjusted. Each section of the file is one style (its Title, Brightness,
// Contrast, Focus and Color); the thumbnails show a reduced copy of the picture (the
// sample) with each style applied, and the style the picture's filters already make is
// selected.
//
// The browser's loader thread makes the thumbnails, each from its own copy of the sample,
// which the GUI thread froze; a new sample first stops the pending loads (NotifyChanging).

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TCustomImagePack;
class TFormPanel;
class TImageData;
class TPictureEx;
class TfrmImageBrowser;

namespace vcl {
class TBasicAction;
class TLabel;
class TPanel;
class TRadioGroup;
} // namespace vcl

struct TEffectStyle {
    QString Title;
    int Brightness = 0;
    int Contrast = 0;
    int Focus = 0;
    vcl::TColor Color = vcl::clNone;
    // The same effect (the title aside).
    bool SameEffect(const TEffectStyle& other) const;
};

class TfrmEffectStyleBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmEffectStyleBrowser, vcl::TForm)

    // The sample's longer side at most.
    static constexpr int SampleSize = 200;

    // Reads "Effect.dat" where the material locator finds it (no disc prompt).
    explicit TfrmEffectStyleBrowser(vcl::TComponent* owner);
    ~TfrmEffectStyleBrowser() override;

    TFormPanel* pnlBrowser = nullptr;
    TfrmImageBrowser* Browser = nullptr;
    TCustomImagePack* ImagePack = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    vcl::TLabel* lblWarning = nullptr;

    const std::vector<TEffectStyle>& Styles() const { return FStyles; }
    // The sample becomes a reduced copy of ImageData (its picture fitted into SampleSize
    // square, its effect filters; the clip of the full picture does not apply to the reduced
    // one); the thumbnails are made again and
    // the first style equal to the sample's filters is selected (none equal: the former
    // selection stays).
    void SetSourceImage(const TImageData* imageData);
    // As SetSourceImage for a change of ImageData that left its picture as it was: the
    // sample keeps its reduced picture and takes ImageData's effect filters and
    // transparent colour.
    void SetSourceEffects(const TImageData* imageData);
    // The selected style; the neutral style when none is selected.
    void GetSelectedStyle(TEffectStyle& style) const;
    // The style's focus, brightness, contrast and tint set into ImageData's filters.
    static void ApplyStyle(const TEffectStyle& style, TImageData& imageData);
    // The style that ImageData's filters make (no title).
    static TEffectStyle StyleOf(const TImageData& imageData);
    // Run when a thumbnail is clicked.
    void SetClickAction(vcl::TBasicAction* action);
    int MatchingIndex() const { return FMatchingIndex; }

private:
    struct TSample;

    void ReadStyles();
    // The sample becomes Reduced with ImageData's effect filters and transparent colour.
    void TakeSample(const TPictureEx& reduced, const TImageData* imageData);
    void SizeClick();
    // On the loader thread: style Index applied to a copy of the frozen sample.
    void MakeThumbnail(TPictureEx* picture, int index) const;
    void ShowThumbnails();

    std::vector<TEffectStyle> FStyles;
    std::shared_ptr<const TSample> FSample;
    int FMatchingIndex = -1;
};

#pragma once
// TfrmBackFrameEditor: the "フレーム" page of the background image editor. It lists the
// background frames of "Data\BackGrnd\BackFram.dat" as thumbnails, and writes the chosen
// frame (plain or soft-edged), its colour and its mixing ratio into the editor's working
// background as its blend picture, blend colour and blend ratio.

#include "platform/core/Events.h"
#include "platform/ui/Form.h"

#include <memory>

class TExSpinEdit;
class TFileImagePack;
class TFormPanel;
class TLOBackImage2004;
class TShadeList;
class TfrmColorGrid;
class TfrmImageBrowser;

namespace vcl {
class TAction;
class TCheckBox;
class TComboBox;
class TLabel;
class TPanel;
class TSpeedButton;
class TTrackBar;
} // namespace vcl

// What the page keeps for the run: the genre shown.
struct TBackFrameEditorValues {
    int Genre = 0;
};
TBackFrameEditorValues& BackFrameEditorValues();

class TfrmBackFrameEditor : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmBackFrameEditor, vcl::TForm)

    static constexpr int ThumbnailSize = 64;

    // Reads the catalogue where the material locator finds it (no disc prompt).
    explicit TfrmBackFrameEditor(vcl::TComponent* owner);
    ~TfrmBackFrameEditor() override;

    vcl::TLabel* lblGenre = nullptr;
    vcl::TComboBox* cmbGenre = nullptr;
    TFormPanel* pnlThumbnails = nullptr;
    TfrmImageBrowser* Browser = nullptr;
    TFileImagePack* ImagePack = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    vcl::TLabel* lblWarning = nullptr;
    vcl::TTrackBar* tbRatio = nullptr;
    TExSpinEdit* seRatio = nullptr;
    vcl::TSpeedButton* btnColor = nullptr;
    vcl::TCheckBox* cbSoft = nullptr;
    vcl::TSpeedButton* btnClear = nullptr;
    vcl::TAction* actFrameClick = nullptr;
    // Made on first use.
    TfrmColorGrid* ColorGrid = nullptr;

    // The working object: without a blend picture its colour becomes black and its ratio
    // 50; its blend picture's frame is shown and selected.
    void SetBackImage(TLOBackImage2004* image);
    bool IsEnabled() const { return FEnabled; }
    void SetEnabledFlag(bool value) { FEnabled = value; }
    // Null when the catalogue was not found.
    TShadeList* Catalogue() const { return FCatalogue.get(); }

    // After every change of the working object's blend settings.
    vcl::TNotifyEvent OnChange;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FillGenres();
    void ShowGenre();
    void LocateBlendPicture();
    void SelectPending();
    void FrameClick();
    void RatioChanged(int value);
    void ColorClick();
    void ShowColorGlyph();
    void Changed();

    std::unique_ptr<TShadeList> FCatalogue;
    TLOBackImage2004* FImage = nullptr;
    QString FFolder; // the located folder of the genre shown
    int FPending = -1;
    bool FEnabled = true;
    bool FLoading = false;
};

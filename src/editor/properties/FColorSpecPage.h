#pragma once
// TfrmColorSpec: the page on which a fill is chosen: a solid colour from a grid, a
// picture, or a gradation of up to seven colours. Hosts embed it in a form panel, load
// it with their object's fill (SetColorSpec) and read it back on OK (GetColorSpec); the
// page works on a copy of its own and tells every change through OnChange. The "▼"
// button offers the colour history (UColorSpecHistory), recorded at every read-back
// while the setting "UseColorSpecHistory" is on. In solid-only mode the kind bar is
// hidden and only the grid's colour counts.
//
// The gradation page is the shared gradation controls (GradationControls.h): kinds that
// run towards the centre show as their partners with the colours reversed.

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TColGrid;
class TColorSpec;
class TColorSpecHistory;
class TGradationControls;
class TPaintPanel;
class TPictureEx;

namespace vcl {
class TCheckBox;
class TGroupBox;
class TLabel;
class TMenuItem;
class TNotebook;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSpeedButton;
} // namespace vcl

class TfrmColorSpec : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmColorSpec, vcl::TForm)

    explicit TfrmColorSpec(vcl::TComponent* owner);
    ~TfrmColorSpec() override;

    vcl::TPanel* pnlKind = nullptr;
    vcl::TRadioButton* rbColor = nullptr;
    vcl::TRadioButton* rbBitmap = nullptr;
    vcl::TRadioButton* rbGradation = nullptr;
    vcl::TSpeedButton* btnHistory = nullptr;
    vcl::TLabel* lblHistory = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    // Colour page.
    vcl::TPanel* pnlColor = nullptr;
    TColGrid* ColGrid = nullptr;
    // Picture page.
    vcl::TGroupBox* gbOption = nullptr;
    vcl::TCheckBox* cbTile = nullptr;
    vcl::TCheckBox* cbTileShift = nullptr;
    vcl::TGroupBox* gbSample = nullptr;
    TPaintPanel* pnlSample = nullptr;
    vcl::TSpeedButton* btnImageEdit = nullptr;
    vcl::TSpeedButton* btnSelectImage = nullptr;
    // Gradation page.
    std::unique_ptr<TGradationControls> Gradation;
    // History.
    TColorSpecHistory* History = nullptr;
    vcl::TPopupMenu* pmHistory = nullptr;

    // Shows Fill (see the unit's note on the kinds).
    void SetColorSpec(const TColorSpec* fill);
    // The working fill: a picture only while the picture kind is chosen on an enabled
    // page. Records it in the history while the history is on; a failing history never
    // fails the caller.
    TColorSpec* GetColorSpec();
    // Hides the kind bar and shows the colour page only.
    void SetSolidOnly(bool value);
    // The grid's colour, whatever was clicked.
    vcl::TColor GetSolidColor() const;
    // A glyph 80 % of the button's size: the colour framed in grey on black, or on white for black.
    static void MakeColorGlyph(vcl::TSpeedButton& button, vcl::TColor color);
    // Empties the history menu and fills it again from the history and the settings.
    void RebuildHistoryMenu();

    // Called with the working fill as Sender after each of its changes.
    vcl::TNotifyEvent OnChange;

private:
    void BuildKindBar();
    void BuildColorPage(QWidget* page);
    void BuildBitmapPage(QWidget* page);

    void KindClick(vcl::TObject* sender);
    void ShowColor(vcl::TColor color);
    void RepaintSample();
    void SelectImage();
    // "画質調整...": the image-quality dialog on the picture; OK takes its image data.
    void EditImage();
    // Loads history entry Index; a failure to read it leaves the page as it was.
    void LoadHistoryEntry(int index);
    void AddSettingsMenu();
    bool HistoryOn() const;

    std::unique_ptr<TColorSpec> FFill;
    // The history entries' previews as the menu was last built.
    std::vector<std::unique_ptr<TPictureEx>> FHistoryPreviews;
    bool FLoading = false;
};

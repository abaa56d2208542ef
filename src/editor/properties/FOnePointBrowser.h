#pragma once
// TfrmOnePointBrowser: the illustration-collection page of the multi-source picker. Its genres
// come from the catalogue "Data\Illust\Illust.dat" (one section per genre: Name, Dir and an
// optional SwapColor); the genre's pictures show as thumbnails on their near-white $F0F0F0
// ground. A genre with a swap colour offers "色の変更": the pictures taken from it have every
// pixel of that colour replaced by the colour the user chose. The genre shown and the chosen
// colour live for the run, shared by every page. In the advanced paper mode the image
// conversion frame converts the genre's pictures (named by their files).

#include "platform/graphics/Color.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QStringList>

#include <vector>

class TFolderImagePack;
class TFormPanel;
class TPictureEx;
class TfrmColorGrid;
class TfrmImageBrowser;
class TframeSaveImage;

namespace vcl {
class TBasicAction;
class TComboBox;
class TLabel;
class TPanel;
class TRadioGroup;
class TSpeedButton;
} // namespace vcl

// What every page of the run starts from; a test puts it back with `= {}`.
struct TOnePointChoice {
    int Genre = 0;
    vcl::TColor ReplaceColor = vcl::clNone;
};
TOnePointChoice& OnePointBrowserChoice();

class TfrmOnePointBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmOnePointBrowser, vcl::TForm)

    explicit TfrmOnePointBrowser(vcl::TComponent* owner);
    ~TfrmOnePointBrowser() override;

    // Shows the first genre whose located folder holds the file and selects its thumbnail;
    // nothing when no genre holds it.
    void LocateFile(const QString& fileName);
    // False without a selection.
    bool GetSelectedFileName(QString& fileName) const;
    bool HasSelection() const;
    void SetDoubleClickAction(vcl::TBasicAction* action);
    // Result takes Source with the genre's swap colour replaced by the chosen colour; a
    // genre without swap colour, or a choice equal to it, gives Source as it is.
    void ApplySwapColor(const TPictureEx* source, TPictureEx* result) const;

    // The genres, each "Name,Dir".
    const QStringList& Genres() const { return FGenres; }
    vcl::TColor SwapColor() const { return FSwapColor; }
    TFolderImagePack* FolderPack() const { return FFolderPack; }

    vcl::TPanel* pnlTop = nullptr;
    vcl::TLabel* lblGenre = nullptr;
    vcl::TComboBox* cmbGenre = nullptr;
    vcl::TSpeedButton* btnColor = nullptr;
    TFormPanel* pnlBrowser = nullptr;
    TfrmImageBrowser* Browser = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    vcl::TLabel* lblWarning = nullptr;
    TfrmColorGrid* ColorGrid = nullptr;
    // Shown in the advanced paper mode: converts the genre's pictures.
    TframeSaveImage* frameSaveImage = nullptr;

private:
    void BuildControls();
    void ReadIllustIndex();
    void FillGenreBox();
    // The located folder of genre Index with "*.*"; empty when it is not found.
    QString GetGenreMask(int index) const;
    void ShowGenre();
    void GenreChanged();
    void SizeChanged();
    void ColorClick();
    void ShowReplaceColor();

    QStringList FGenres;
    std::vector<vcl::TColor> FSwapColors;
    vcl::TColor FSwapColor = vcl::clNone;
    TFolderImagePack* FFolderPack = nullptr;
    bool FSettingGenre = false;
};

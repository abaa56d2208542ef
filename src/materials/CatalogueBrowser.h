#pragma once
// TfrmCatalogueBrowser: the borderless picker of a frame or shade catalogue (UShadeList)
// that other forms embed: a genre box "種類", thumbnails of the genre's listed pictures in
// the thumbnail browser, "フチをぼかす" (the soft-edged variant), the thumbnail size
// "サイズ" and, when the catalogue or the genre's folder cannot be located, a warning panel
// in place of the thumbnails. Catalogue, folders and files are located without asking for
// the disc. The genre and the soft-edge choice live for the run in a memory of the
// descendant's (TCatalogueChoice), shared by every picker of its kind.

#include "platform/ui/Form.h"

#include <QString>

#include <memory>

class TFileImagePack;
class TFormPanel;
class TShadeList;
class TfrmImageBrowser;
struct TShadeFile;

namespace vcl {
class TAction;
class TBasicAction;
class TCheckBox;
class TComboBox;
class TLabel;
class TPanel;
class TRadioGroup;
} // namespace vcl

// What a kind of picker keeps for the run; a test puts it back with `= {}`.
struct TCatalogueChoice {
    int Genre = 0;
    bool SoftEdge = false;
};

class TfrmCatalogueBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmCatalogueBrowser, vcl::TForm)

    ~TfrmCatalogueBrowser() override;

    // Shows the genre that holds the picture file (its listed, frame or soft-edged picture)
    // and selects its thumbnail.
    void SelectFile(const QString& fileName);
    bool HasSelection() const;
    // The full path of the chosen variant of the selected entry: the soft-edged picture when
    // "フチをぼかす" is checked and the entry has one, else the frame picture, else the listed
    // one; empty without a selection.
    QString GetSelectedFile() const;
    // Whether the selected entry (the genre's first with no selection) has a soft-edged picture.
    bool CanSoftEdge() const;
    // Run by a double click on a thumbnail.
    void SetDoubleClickAction(vcl::TBasicAction* action);

    // Null when the catalogue was not located.
    TShadeList* Catalogue() const { return FCatalogue.get(); }
    TFileImagePack* ImagePack() const { return FImagePack; }

    vcl::TPanel* pnlTop = nullptr;
    vcl::TLabel* lblGenre = nullptr;
    vcl::TComboBox* cmbGenre = nullptr;
    vcl::TCheckBox* cbShade = nullptr;
    TFormPanel* pnlBrowser = nullptr;
    TfrmImageBrowser* Browser = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    vcl::TLabel* lblWarning = nullptr;

protected:
    struct TTexts {
        QString Catalogue;   // the catalogue's material path
        QString GenreHint;
        QString Missing;     // the warning's first line
    };
    TfrmCatalogueBrowser(vcl::TComponent* owner, const TTexts& texts, TCatalogueChoice& choice);

    // Reads the catalogue and shows the remembered genre; the descendant's constructor calls
    // it last, after its own controls are made.
    void Start();
    // Shows the remembered genre: its listed pictures, the soft-edge box, the warning panel.
    void ShowGenre();
    // Names the thumbnails once the pack lists the genre's pictures; numbers them by default.
    virtual void CaptionThumbnails();
    // Reads catalogue companions (an ID list) once the catalogue is read.
    virtual void CatalogueLoaded(const QString& /*catalogueFile*/) {}

    void showEvent(QShowEvent* event) override;

private:
    void BuildControls(const TTexts& texts);
    void FillGenres();
    void GenreChanged();
    void SizeChanged();
    // The catalogue entry of the selected thumbnail (the genre's first with none); false when
    // the genre has none.
    bool EntryOfSelection(TShadeFile& entry, bool selectedOnly) const;

    const TTexts FTexts;
    TCatalogueChoice& FChoice;
    std::unique_ptr<TShadeList> FCatalogue;
    TFileImagePack* FImagePack = nullptr;
    vcl::TAction* FClickAction = nullptr;
    bool FSettingGenre = false;
};

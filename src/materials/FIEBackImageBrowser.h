#pragma once
// TfrmIEBackImageBrowser: the pictures of the background catalogue (Data\BackGrnd\BackGrnd.dat)
// as thumbnails. The host gives it two selectors, list boxes or combo boxes, for the
// catalogue entry and the entry's sub-genres, and optionally an ID search button and edit.
// The entry and sub-genre chosen are run-wide (BackEntryIndex, BackSubGenreIndex), shared
// by every pane: the explorer's and the wizard's.

#include "materials/ExplorerBrowserPane.h"

#include "platform/ui/Form.h"

#include <memory>

class TBackGroundList;
class TFolderImagePack;
class TFormPanel;
class TImageIDList;
class TLabelEx;

namespace vcl {
class TBasicAction;
class TBitBtn;
class TEdit;
class TPanel;
} // namespace vcl

// The chosen catalogue entry and sub-genre, shared by every background pane of the run.
extern int BackEntryIndex;
extern int BackSubGenreIndex;

class TfrmIEBackImageBrowser : public vcl::TForm, public TExplorerBrowserPane, public IBackImagePane {
    Q_OBJECT
    VCL_CLASS(TfrmIEBackImageBrowser, vcl::TForm)

    explicit TfrmIEBackImageBrowser(vcl::TComponent* owner);
    ~TfrmIEBackImageBrowser() override;

    // The button's OnClick searches the edit's ID; the edit's OnChange enables the button
    // exactly at 4 characters. Either may be null.
    void SetIDSearchControls(vcl::TBitBtn* button, vcl::TEdit* edit);
    // Fills the entry selector and shows entry BackEntryIndex with sub-genre BackSubGenreIndex.
    // A control that is no list box or combo box is ignored.
    void SetGenreControls(QWidget* entryControl, QWidget* subGenreControl);
    // The entry serving the purpose (else the "*" entry); none keeps the choice.
    void SelectPurpose(const QString& purposeID);
    // The entry and sub-genre whose folder holds the file, with its thumbnail selected.
    void SelectFile(const QString& fileName);
    int GetSelectedIndex() const;
    void SetDblClickAction(vcl::TBasicAction* action);
    void SetClickAction(vcl::TBasicAction* action);

    // IExplorerPane (the rest is the browser's)
    void SetViewStyle(uint8_t style) override;
    void GetSelectedFileName(QString& name) override;
    // IBackImagePane
    uint8_t GetArrangement() override { return FArrangement; }

    const TBackGroundList* BackGroundList() const { return FBackGroundList.get(); }
    // The material IDs of the pictures; null without "Data\BackGrnd\BackGrnd.ids".
    TImageIDList* IDList() const { return FIDList.get(); }

    TFormPanel* FormPanel1 = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TFolderImagePack* FolderImagePack1 = nullptr;

private:
    void FillEntries();
    // The entry's sub-genres into their selector; the sub-genre shown is KeepSubGenre's
    // index when set, else 0.
    void FillSubGenres(bool keepSubGenre);
    void ApplySubGenre();
    void ShowFolder();
    void FillBrowser();
    void EntryClick();
    void SubGenreClick();
    void SearchID();
    void ShowWarning(bool visible);

    std::unique_ptr<TBackGroundList> FBackGroundList;
    std::unique_ptr<TImageIDList> FIDList;
    QWidget* FEntryControl = nullptr;
    QWidget* FSubGenreControl = nullptr;
    vcl::TBitBtn* FSearchButton = nullptr;
    vcl::TEdit* FSearchEdit = nullptr;
    uint8_t FArrangement = 0;
};

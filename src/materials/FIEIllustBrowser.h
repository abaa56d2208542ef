#pragma once
// TfrmIEIllustBrowser: the explorer's illustration pane. The genres of the illustration
// catalogue (Data\Illust\Illust.dat: one section per genre with "Name" and "Dir") go into the
// host's list box behind a first item for all illustrations; the pane shows the pictures of
// the genre chosen, or of every genre one after another, as thumbnails. Each list item is
// "name,folder"; the list shows the names only. The genre chosen is run-wide
// (IllustGenreIndex), kept between panes and explorer openings.

#include "materials/ExplorerPanes.h"

#include "platform/ui/Form.h"

class TFolderImagePack;
class TFormPanel;
class TLabelEx;
class TfrmImageBrowser;

namespace vcl {
class TListBox;
class TPanel;
} // namespace vcl

// The item of the genre list chosen last; 0 (or less) is all illustrations.
extern int IllustGenreIndex;

class TfrmIEIllustBrowser : public vcl::TForm, public IExplorerPane {
    Q_OBJECT
    VCL_CLASS(TfrmIEIllustBrowser, vcl::TForm)

    explicit TfrmIEIllustBrowser(vcl::TComponent* owner);
    ~TfrmIEIllustBrowser() override;

    // Takes the host's list box: drawn and clicked by the pane, filled from the catalogue,
    // item IllustGenreIndex (or all illustrations when it is beyond the list) shown.
    void SetGenreList(vcl::TListBox* list);

    // IExplorerPane
    void SetViewStyle(uint8_t style) override;
    uint8_t GetViewStyle() override;
    void SetThumbnailSize(int size) override;
    int GetThumbnailSize() override;
    void SortBy(uint8_t column) override;
    void GetSelectedFileName(QString& name) override;
    bool HasSelection() override;

    TFormPanel* FormPanel1 = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TFolderImagePack* FolderImagePack1 = nullptr;
    TfrmImageBrowser* Browser = nullptr;

private:
    void ReadCatalogue();
    // "folder\*.*" of genre item Index where the material locator finds the folder; empty
    // for an item without a folder or a folder not found.
    QString GenreMask(int index) const;
    // The pack lists Mask's picture files (none for an empty mask), read anew.
    void ListPictures(const QString& mask);
    void Refresh();
    void GenreClick();
    void ReleaseGenreList();

    vcl::TListBox* FGenreList = nullptr;
};

#pragma once
// TfrmImageFileBrowser2004: the image files of a folder as thumbnails of the whole pictures
// (or a file list), for the user-image dialog and the editor's picture dialogs: the path box
// with its history, three thumbnail sizes, the report view and, when the host asks, several
// images selected at once. "動画..." (or a movie named in the history) shows the movie frame
// picker; after its OK the browser lists up to 16 frames cut from the movie instead of a
// folder (movie mode, without the report view), until a folder is listed again. A movie in
// the path box at the first show (the first history entry) lists its frames at once, as the
// picker starts them, without showing it.

#include "platform/ui/Form.h"

#include <QStringList>

#include <memory>
#include <vector>

class TCustomImagePack;
class TFolderPathBar;
class TFormPanel;
class TPictureEx;
class TfrmImageBrowser;
class TfrmMPSelect;

namespace vcl {
class TBasicAction;
class TBitBtn;
class TCheckBox;
class TLabel;
class TListItem;
class TPanel;
class TPicture;
class TSpeedButton;
} // namespace vcl

class TfrmImageFileBrowser2004 : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmImageFileBrowser2004, vcl::TForm)

    explicit TfrmImageFileBrowser2004(vcl::TComponent* owner);
    // Writes "ImageFileViewStyle".
    ~TfrmImageFileBrowser2004() override;

    // The selected file loaded into Picture (LoadPictureFromFile: a Photo CD file through its
    // dialog, which may be cancelled), or the selected movie frame; the loader's answer, False
    // without a selection.
    bool GetSelectedPicture(vcl::TComponent* ownerForm, vcl::TPicture* picture);
    int GetSelCount() const;
    // The whole picture of list item Index (LoadPictureFromFile); False when it has no file
    // or a Photo CD load was cancelled.
    bool LoadImage(int index, vcl::TPicture* picture);
    // Several images at once, with the select-all panel and the guide.
    void SetMultiSelect(bool multiSelect);
    int GetItemCount() const;
    vcl::TListItem* GetItem(int index) const;
    int GetSelectedIndex() const;
    bool HasSelection() const;
    // The full path of the selected file; empty without a selection and in movie mode.
    QString GetSelectedFileName() const;
    bool IsFolderMode() const { return FMovieFrames.empty(); }
    // Movie frame Index; null outside the frames.
    const TPictureEx* GetMovieFrame(int index) const;
    // Shows the movie frame picker, on Movie when one is named; its OK lists the frames.
    void OpenMovie(const QString& movie, bool addToHistory);
    // Lists the file's folder (spelled as a history entry when one names it in other letter
    // case) and selects the file: at once when the browser has shown, else at its first show.
    // Nothing for a file that does not exist.
    void ShowFolderOfFile(const QString& path);
    void SetSingleClickAction(vcl::TBasicAction* action) { FSingleClickAction = action; }
    void SetDoubleClickAction(vcl::TBasicAction* action);
    // Lists the folder of the path box.
    void ListFolder();
    const QString& ListedFolder() const { return FListedFolder; }

    std::unique_ptr<TFolderPathBar> PathBar;
    vcl::TBitBtn* btnMovie = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    vcl::TLabel* lblSize = nullptr;
    vcl::TSpeedButton* btnSmall = nullptr;
    vcl::TSpeedButton* btnMiddle = nullptr;
    vcl::TSpeedButton* btnLarge = nullptr;
    vcl::TCheckBox* cbViewReport = nullptr;
    vcl::TPanel* pnlMultiSelect = nullptr;
    vcl::TBitBtn* btnSelectAll = nullptr;
    vcl::TBitBtn* btnClearAll = nullptr;
    vcl::TLabel* lblCount = nullptr;
    TCustomImagePack* CustomImagePack1 = nullptr;
    TfrmImageBrowser* Browser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // The bottom panel's resizing lays out the multiple-selection guide.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The guide's label wraps at the bottom panel's width, its buttons and count follow below,
    // and the bottom panel grows to hold the guide while it shows.
    void LayOutMultiSelect();
    // The frames of Movie as a picker left untouched gives them, without showing it (the path
    // box names a movie at the first show); False, changing nothing, when it cannot be read.
    bool ListMovie(const QString& movie);
    // The frames the picker gives replace the listing; from "動画..." the movie enters the history.
    void ListMovieFrames(const TfrmMPSelect& picker, bool addToHistory);
    void OpenFolder(const QString& folder);
    void SelectPendingFile();
    void ViewReportClick();
    void SelectionClick();
    void SelectAll(bool selected);

    QStringList FFiles;
    // The frames cut from a movie; empty in folder mode.
    std::vector<std::unique_ptr<TPictureEx>> FMovieFrames;
    QString FListedFolder;
    QString FPendingFile;
    vcl::TBasicAction* FSingleClickAction = nullptr;
    vcl::TPanel* FBottomPanel = nullptr;
    vcl::TLabel* FGuideLabel = nullptr;
    bool FPainted = false;
};

#pragma once
// TfrmAlbumData: the album editor. It pages through the albums of "Albums.dat" one at a
// time, edits the title, the artist and the track list in a grid, adds, deletes and
// searches albums, fills the current album from a music folder or a playlist, and moves
// albums through CSV files. Every navigation and every way of closing (OK, Cancel, the
// close box) first stores the album being edited when it changed. OK hands the album
// (AlbumOnly) or the label text chosen from it (TextLines) to the opener.

#include "albums/UAlbumInfo.h"

#include "platform/ui/Form.h"

#include <QStringList>

#include <memory>

class TEnvIniIO;
class TfrmSearchAlbum;
class TFramedSpeedButton;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TDrawGrid;
class TEdit;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TScrollBar;
class TSpeedButton;
} // namespace vcl

class TfrmAlbumData : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmAlbumData, vcl::TForm)

    // Opens the store (its folder made first); errors of the store propagate.
    explicit TfrmAlbumData(vcl::TComponent* owner);
    ~TfrmAlbumData() override;

    bool AlbumOnly = false;
    // The working copy of the current album.
    TAlbumInfo* Album() const { return FAlbum.get(); }
    const QStringList& TextLines() const { return FTextLines; }
    TAlbums* Albums() const { return FAlbums.get(); }
    // The position of the album shown; the same for every editor of the run.
    static int CurrentIndex();

    // Stores the working album at the current position when it changed.
    void CommitAlbum();
    // Commits, then shows the album at Index.
    void GoToAlbum(int index);
    // Goes to the first album after the current one that holds Keyword (strictly, or
    // without regard to case, width and kana), its progress on Progress; false when none does.
    bool FindAlbum(const QString& keyword, bool strict, vcl::TProgressBar* progress);

    vcl::TEdit* edtTitle = nullptr;
    vcl::TEdit* edtArtist = nullptr;
    vcl::TPanel* pnlGrid = nullptr;
    vcl::TDrawGrid* grdTrack = nullptr;
    vcl::TScrollBar* sbarRecNo = nullptr;
    vcl::TLabel* lblRecNum = nullptr;
    vcl::TBitBtn* btnImportCD = nullptr;
    vcl::TBitBtn* btnFolder = nullptr;
    vcl::TBitBtn* btnSubmitCDDB = nullptr;
    vcl::TBitBtn* btnExtra = nullptr;
    vcl::TSpeedButton* btnSearch = nullptr;
    vcl::TSpeedButton* btnNewRecord = nullptr;
    vcl::TSpeedButton* btnDeleteAlbum = nullptr;
    vcl::TSpeedButton* btnTrackInsert = nullptr;
    vcl::TSpeedButton* btnTrackDelete = nullptr;
    vcl::TSpeedButton* btnMoveUp = nullptr;
    vcl::TSpeedButton* btnMoveDown = nullptr;
    vcl::TSpeedButton* btnCharReplace = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TPopupMenu* pmExtra = nullptr;

    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actNewRecord = nullptr;
    vcl::TAction* actDeleteAlbum = nullptr;
    vcl::TAction* actSearch = nullptr;
    vcl::TAction* actImportFromCD = nullptr;
    vcl::TAction* actGetFolder = nullptr;
    vcl::TAction* actSubmitCDDB = nullptr;
    vcl::TAction* actImportPlayList = nullptr;
    vcl::TAction* actImportCSV = nullptr;
    vcl::TAction* actExportCSV = nullptr;
    vcl::TAction* actTrackInsert = nullptr;
    vcl::TAction* actTrackDelete = nullptr;
    vcl::TAction* actMoveUp = nullptr;
    vcl::TAction* actMoveDown = nullptr;
    vcl::TAction* actCharReplace = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void FormCreate();
    void ShowAlbum();
    // Shows the album at Index without storing the working album (it went into the store already).
    void ShowAlbumAt(int index);
    void RefreshGrid();
    void LayOutControls();
    void OkClick();

    // The grid (FAlbumDataGrid.cpp).
    void DrawCell(int col, int row, const vcl::TRect& rect, bool selected, bool fixed);
    QString CellText(int col, int row) const;
    void SetCellText(int col, int row, const QString& text);
    int CurrentTrack() const;
    void TrackInsert();
    void TrackDelete();
    void MoveTrack(int by);
    void CharReplace();

    // The album commands (FAlbumDataCommands.cpp).
    void NewRecord();
    void DeleteAlbum();
    void Search();
    void SearchStep(TfrmSearchAlbum& dialog);
    void GetFolder();
    void ImportPlayList();
    void ImportCSV();
    void ExportCSV();
    void ImportFromCD();
    void SubmitCDDB();
    void PopupExtra();

    std::unique_ptr<TEnvIniIO> FPlacement;
    std::unique_ptr<TAlbums> FAlbums;
    std::unique_ptr<TAlbumInfo> FAlbum;
    QStringList FTextLines;
    QString FLastPlaylist;
    bool FUpdating = false;
};

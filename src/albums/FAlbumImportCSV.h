#pragma once
// TfrmAlbumImportCSV: reads a CSV file, ties the file's field positions to the album
// column kinds, and appends the albums found to the store: rows whose No. field holds
// "アルバム" start an album, all others are its tracks.

#include "albums/UCsvUtil.h"

#include "platform/ui/Form.h"

#include <array>

class TAlbums;
class TfrmCsvProgress;
class TReadyNotifier;

namespace vcl {
class TBitBtn;
class TEdit;
class TLabel;
class TListBox;
class TScrollBar;
} // namespace vcl

class TfrmAlbumImportCSV : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmAlbumImportCSV, vcl::TForm)

    explicit TfrmAlbumImportCSV(vcl::TComponent* owner);

    void SetAlbums(TAlbums* albums) { FAlbums = albums; }
    // The file's lines (empty when it could not be read).
    const QStringList& Lines() const { return FLines; }
    // The field position tied to each kind, -1 for none.
    const TCsvMapping& Mapping() const { return FMapping; }

    vcl::TListBox* lbSource = nullptr;
    vcl::TLabel* lblRecNum = nullptr;
    vcl::TScrollBar* sbarLine = nullptr;
    vcl::TListBox* lbDest = nullptr;
    vcl::TBitBtn* btnTie = nullptr;
    vcl::TBitBtn* btnUntie = nullptr;
    vcl::TEdit* edtFile = nullptr;
    vcl::TBitBtn* btnBrowse = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void Browse();
    void LoadFile(const QString& fileName);
    void RefreshView();
    void UpdateButtons();
    void Tie();
    void Untie();
    void OkClick();
    void Import(TfrmCsvProgress& progress);
    void DrawSource(int index, const vcl::TRect& rect);

    TAlbums* FAlbums = nullptr;
    QStringList FLines;
    TCsvMapping FMapping{-1, -1, -1, -1, -1};
    TReadyNotifier* FNotifier = nullptr;
};

#pragma once
// TfrmAlbumExportCSV: writes the current album, or all albums, to a CSV file: which
// columns in which order, header and album rows, with a preview of the rows. The file is
// written beside its place and takes it only once complete.

#include "albums/UCsvUtil.h"

#include "platform/ui/Form.h"

class QSaveFile;
class TfrmCsvProgress;

namespace vcl {
class TBitBtn;
class TCheckBox;
class TCheckListBox;
class TEdit;
class TLabel;
class TMemo;
class TScrollBar;
} // namespace vcl

class TAlbums;

class TfrmAlbumExportCSV : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmAlbumExportCSV, vcl::TForm)

    explicit TfrmAlbumExportCSV(vcl::TComponent* owner);

    void SetAlbums(TAlbums* albums);
    // The editor's current album; the preview shows it.
    void SetCurrent(int index);
    const TCsvOptions& Options() const { return FOptions; }

    vcl::TCheckListBox* clbFields = nullptr;
    vcl::TBitBtn* btnUp = nullptr;
    vcl::TBitBtn* btnDown = nullptr;
    vcl::TCheckBox* cbFieldNames = nullptr;
    vcl::TCheckBox* cbAlbumRow = nullptr;
    vcl::TCheckBox* cbAllAlbums = nullptr;
    vcl::TEdit* edtFile = nullptr;
    vcl::TBitBtn* btnBrowse = nullptr;
    vcl::TMemo* memPreview = nullptr;
    vcl::TLabel* lblRecNum = nullptr;
    vcl::TScrollBar* sbarPreview = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void CheckClick();
    void MoveField(int by);
    void OptionClick();
    void Browse();
    void OkClick();
    void Export(TfrmCsvProgress& progress, QSaveFile& file);
    void UpdateControls();
    void UpdatePreview();

    TAlbums* FAlbums = nullptr;
    int FCurrent = 0;
    TCsvOptions FOptions;
};

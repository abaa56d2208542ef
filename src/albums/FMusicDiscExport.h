#pragma once
// TfrmMusicDiscExport: registers the album being edited with a music-data service through
// one exporter plug-in, for the disc in an optical drive.

#include "albums/UMusicDiscRun.h"

#include "platform/ui/Form.h"

#include <vector>

class TAlbumInfo;

namespace vcl {
class TBitBtn;
class TComboBox;
class TLabel;
class TListBox;
class TTimer;
} // namespace vcl

class TfrmMusicDiscExport : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmMusicDiscExport, vcl::TForm)

    explicit TfrmMusicDiscExport(vcl::TComponent* owner);

    // The album to register (title, artist and every track's title, artist and time).
    void SetAlbum(const TAlbumInfo& album);

    vcl::TLabel* lblDrive = nullptr;
    vcl::TComboBox* cmbDrive = nullptr;
    vcl::TLabel* lblTarget = nullptr;
    vcl::TListBox* lbTarget = nullptr;
    vcl::TLabel* lblWarning = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnSetting = nullptr;
    vcl::TTimer* Timer1 = nullptr;

private:
    void FormCreate();
    // The exporters' sources, the one whose text is Selected chosen (or the first).
    void ListTargets(const QString& selected);
    QString SelectedText() const;
    void UpdateOk();
    void OkClick();
    void SettingClick();
    // Whether the album was registered.
    bool Run();

    TMusicDataExporters FExporters;
    std::vector<TMusicDiscSource> FSources;
    vcl::TIntf<ImXMLIniFile> FAlbum;
};

#pragma once
// TfrmMusicDiscExport: registers the album being edited with a music-data service through
// one exporter plug-in, for the disc in an optical drive.

#include "albums/FMusicDiscDialog.h"
#include "albums/UMusicDiscRun.h"

#include <vector>

class TAlbumInfo;

namespace vcl {
class TListBox;
} // namespace vcl

class TfrmMusicDiscExport : public TfrmMusicDiscDialog {
    Q_OBJECT
    VCL_CLASS(TfrmMusicDiscExport, TfrmMusicDiscDialog)

    explicit TfrmMusicDiscExport(vcl::TComponent* owner);

    // The album to register (title, artist and every track's title, artist and time).
    void SetAlbum(const TAlbumInfo& album);

    vcl::TListBox* lbTarget = nullptr;

protected:
    void OkClick() override;
    void SettingClick() override;

private:
    void FormCreate();
    // The exporters' sources, the one whose text is Selected chosen (or the first).
    void ListTargets(const QString& selected);
    QString SelectedText() const;
    void UpdateOk();
    // Whether the album was registered.
    bool Run();

    TMusicDataExporters FExporters;
    std::vector<TMusicDiscSource> FSources;
    vcl::TIntf<ImXMLIniFile> FAlbum;
};

#pragma once
// TfrmMusicDiscImport: fetches the track titles of the disc in an optical drive through
// the importer plug-ins and hands over the album chosen (GetAlbum), or several albums
// straight into the album store (MultiSelect, AddAlbumsTo).

#include "albums/UMusicDiscRun.h"

#include "platform/ui/Form.h"

#include <vector>

class TAlbumInfo;
class TAlbums;

namespace vcl {
class TBitBtn;
class TCheckListBox;
class TComboBox;
class TLabel;
class TTimer;
} // namespace vcl

class TfrmMusicDiscImport : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmMusicDiscImport, vcl::TForm)

    explicit TfrmMusicDiscImport(vcl::TComponent* owner);

    // Set before showing: several albums may be chosen.
    bool MultiSelect = false;

    // Appends the chosen album to Album.
    void GetAlbum(TAlbumInfo& album) const;
    // Stores the chosen albums in the store (a lone empty album is replaced).
    void AddAlbumsTo(TAlbums& albums) const;

    vcl::TLabel* lblDrive = nullptr;
    vcl::TComboBox* cmbDrive = nullptr;
    vcl::TLabel* lblSource = nullptr;
    vcl::TCheckListBox* clbSource = nullptr;
    vcl::TLabel* lblWarning = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TBitBtn* btnSetting = nullptr;
    vcl::TTimer* Timer1 = nullptr;

private:
    void FormCreate();
    // The sources of the importers, all checked but those whose text is in Unchecked.
    void ListSources(const QStringList& unchecked);
    QStringList UncheckedTexts() const;
    void UpdateOk();
    void OkClick();
    void SettingClick();
    // Whether an album was chosen.
    bool Run();

    TMusicDataImporters FImporters;
    std::vector<TMusicDiscSource> FSources;
    vcl::TIntf<ImXMLIniSection> FAlbum;
    std::vector<vcl::TIntf<ImXMLIniSection>> FAlbums;
};

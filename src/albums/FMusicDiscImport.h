#pragma once
// TfrmMusicDiscImport: fetches the track titles of the disc in an optical drive through
// the importer plug-ins and hands over the album chosen (GetAlbum), or several albums
// straight into the album store (MultiSelect, AddAlbumsTo).

#include "albums/FMusicDiscDialog.h"
#include "albums/UMusicDiscRun.h"

#include <vector>

class TAlbumInfo;
class TAlbums;

namespace vcl {
class TCheckListBox;
} // namespace vcl

class TfrmMusicDiscImport : public TfrmMusicDiscDialog {
    Q_OBJECT
    VCL_CLASS(TfrmMusicDiscImport, TfrmMusicDiscDialog)

    explicit TfrmMusicDiscImport(vcl::TComponent* owner);

    // Set before showing: several albums may be chosen.
    bool MultiSelect = false;

    // Appends the chosen album to Album.
    void GetAlbum(TAlbumInfo& album) const;
    // Stores the chosen albums in the store (a lone empty album is replaced).
    void AddAlbumsTo(TAlbums& albums) const;

    vcl::TCheckListBox* clbSource = nullptr;

protected:
    void OkClick() override;
    void SettingClick() override;

private:
    void FormCreate();
    // The sources of the importers, all checked but those whose text is in Unchecked.
    void ListSources(const QStringList& unchecked);
    QStringList UncheckedTexts() const;
    void UpdateOk();
    // Whether an album was chosen.
    bool Run();

    TMusicDataImporters FImporters;
    std::vector<TMusicDiscSource> FSources;
    vcl::TIntf<ImXMLIniSection> FAlbum;
    std::vector<vcl::TIntf<ImXMLIniSection>> FAlbums;
};

// The album editor's music-disc commands: albums from a disc, and the registration of the
// working album.

#include "albums/FAlbumData.h"

#include "albums/FMusicDiscExport.h"
#include "albums/FMusicDiscImport.h"
#include "albums/UAlbumInfo.h"

#include "foundation/UAppFrame.h"
#include "platform/ui/DrawGrid.h"

#include <memory>

void TfrmAlbumData::ImportFromCD()
{
    auto dialog = std::make_unique<TfrmMusicDiscImport>(this);
    // Set ahead of AfterConstruction(), so the option is already in place when that step runs.
    dialog->MultiSelect = true;
    dialog->AfterConstruction();
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    // Edits to the shown album go into the list before the disc's albums are added and the editor
    // moves to the last one.
    CommitAlbum();
    dialog->AddAlbumsTo(*FAlbums);
    ShowAlbumAt(FAlbums->GetCount() - 1);
}

void TfrmAlbumData::SubmitCDDB()
{
    grdTrack->SetEditorMode(false);
    // The check stops at the first missing title. Track artists, times and album names are not
    // required.
    bool complete = !FAlbum->Title().isEmpty() && !FAlbum->Artist().isEmpty();
    for (int i = 0; i < FAlbum->TrackCount() && complete; ++i)
        complete = !FAlbum->Tracks()->GetItem(i)->Title().isEmpty();
    if (!complete) {
        InformMessage(QStringLiteral("タイトル・アーティスト・各トラックタイトルは、必ず設定してください"));
        return;
    }
    auto dialog = std::make_unique<TfrmMusicDiscExport>(this);
    dialog->AfterConstruction();
    // The working album itself is handed over, so no CommitAlbum() is needed first.
    dialog->SetAlbum(*FAlbum);
    dialog->ShowModal();
}

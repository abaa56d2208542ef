// The album editor's album commands: add, delete, search, folder and playlist import,
// and the CSV files.

#include "albums/FAlbumData.h"

#include "albums/FAddAlbum.h"
#include "albums/FAlbumExportCSV.h"
#include "albums/FAlbumImportCSV.h"
#include "albums/FDeleteAlbum.h"
#include "albums/FSearchAlbum.h"
#include "albums/UMusicInfo.h"

#include "foundation/JapaneseStrings.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DrawGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ProgressBar.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <memory>

namespace {

// Runs the two construction steps each dialog here needs: the constructor, then
// AfterConstruction(), which make_unique does not call. The unique_ptr destroys the dialog when
// the calling command returns, so a dialog's answers must be read before then.
template <class TDialog>
std::unique_ptr<TDialog> MakeDialog(vcl::TComponent* owner)
{
    auto dialog = std::make_unique<TDialog>(owner);
    dialog->AfterConstruction();
    return dialog;
}

// The text a vague search compares.
QString VagueText(const QString& text)
{
    // The keyword and every compared text must go through this same chain, because a match is a
    // plain substring test on the two results. Upper-casing comes first, so both conversions see
    // only one letter case.
    return HiraToKataStr(HanToZenStr(text.toUpper()));
}

} // namespace

void TfrmAlbumData::NewRecord()
{
    const auto dialog = MakeDialog<TfrmAddAlbum>(this);
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    // The copy comes from the working album FAlbum, edits included, and is taken before
    // CommitAlbum(). Without the copy option the new album stays empty.
    TAlbumInfo album;
    if (dialog->CopyCurrent())
        album.Assign(FAlbum.get());
    CommitAlbum();
    // Place 1 puts the album at the current index, so the index need not change and ShowAlbum()
    // below shows the new one. The other places move to the new album themselves and return: with
    // 5 albums, appending makes the count 6 and shows index 5.
    switch (dialog->AddPlace()) {
    case 1:
        FAlbums->InsertAlbum(album, CurrentIndex());
        break;
    case 2:
        FAlbums->InsertAlbum(album, 0);
        ShowAlbumAt(0);
        return;
    default:
        FAlbums->StoreAlbum(album, -1);
        ShowAlbumAt(FAlbums->GetCount() - 1);
        return;
    }
    ShowAlbum();
}

void TfrmAlbumData::DeleteAlbum()
{
    // Cell editing ends before the album under the grid is removed.
    grdTrack->SetEditorMode(false);
    const auto dialog = MakeDialog<TfrmDeleteAlbum>(this);
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    if (dialog->DeleteAll()) {
        // Deleting from the last index down keeps the indexes still to be visited valid, as
        // removing one album shifts only those after it.
        for (int i = FAlbums->GetCount() - 1; i >= 0; --i)
            FAlbums->DeleteAlbum(i);
    } else {
        FAlbums->DeleteAlbum(CurrentIndex());
    }
    // The editor needs an album to show, so an emptied list gets one blank album.
    if (FAlbums->GetCount() == 0)
        FAlbums->StoreAlbum(TAlbumInfo(), -1);
    // The shown album is gone: the one at its place shows (the last when it was the last).
    ShowAlbum();
}

void TfrmAlbumData::Search()
{
    const auto dialog = MakeDialog<TfrmSearchAlbum>(this);
    // The search dialog stays open and calls back for each search. As a hit moves the editor to
    // the found album, the next search carries on after it.
    dialog->OnSearch = [this](TfrmSearchAlbum& search) { SearchStep(search); };
    dialog->ShowModal();
}

void TfrmAlbumData::SearchStep(TfrmSearchAlbum& dialog)
{
    dialog.Found = FindAlbum(dialog.Keyword(), dialog.Strict(), dialog.ProgressBar());
}

// Looks through the albums after the current one, without wrapping round to the start, and moves
// the editor to the first hit. The current album itself is not searched. Both modes find
// substrings; strict only leaves out the folding of VagueText().
bool TfrmAlbumData::FindAlbum(const QString& keyword, bool strict, vcl::TProgressBar* progress)
{
    const QString key = strict ? keyword : VagueText(keyword);
    const auto contains = [&](const QString& text) { return (strict ? text : VagueText(text)).contains(key); };
    progress->SetMin(CurrentIndex() + 1);
    // Keeps the maximum from falling below the minimum when the last album is current: with 5
    // albums at index 4, both become 5 and the loop does not run.
    progress->SetMax(std::max(CurrentIndex() + 1, FAlbums->GetCount() - 1));
    for (int index = CurrentIndex() + 1; index < FAlbums->GetCount(); ++index) {
        progress->SetPosition(index);
        const TAlbumInfo* album = FAlbums->GetAlbum(index);
        // Title wins over artist, and the tracks are searched only when neither matches. The
        // widget chosen here also serves as the "found" flag for the loops below.
        QWidget* focus = contains(album->Title()) ? static_cast<QWidget*>(edtTitle)
                         : contains(album->Artist()) ? static_cast<QWidget*>(edtArtist)
                                                     : nullptr;
        int trackRow = -1;
        for (int t = 0; !focus && t < album->TrackCount(); ++t) {
            const TTrackInfo* track = album->Tracks()->GetItem(t);
            if (contains(track->Title()) || contains(track->Artist()) || contains(track->Album()) ||
                contains(track->Time())) {
                // Grid row 0 holds the captions, so track 0 is on row 1. Setting focus also ends
                // the track loop at the first match.
                trackRow = t + 1;
                focus = grdTrack;
            }
        }
        if (!focus)
            continue;
        // The album has to be shown before a row is selected, since the row number refers to its
        // tracks.
        GoToAlbum(index);
        if (trackRow > 0)
            grdTrack->SetRow(trackRow);
        focus->setFocus();
        return true;
    }
    return false;
}

void TfrmAlbumData::GetFolder()
{
    // Read before the folder dialog opens, so that it is the Shift state at the moment of the
    // command that counts.
    const bool plainNames = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    QStringList files;
    QString folder;
    if (!SelectMusicFolder(files, folder, this))
        return;
    // Only the working album is filled here; the edits and the grid are then brought in line with
    // it by hand.
    MusicFolderToAlbum(folder, files, *FAlbum, plainNames);
    edtTitle->SetText(FAlbum->Title());
    edtArtist->SetText(FAlbum->Artist());
    RefreshGrid();
}

void TfrmAlbumData::ImportPlayList()
{
    vcl::TOpenDialog dialog(nullptr);
    dialog.SetTitle(QStringLiteral("プレイリストファイルの選択"));
    dialog.SetFilter(QStringLiteral("プレイリスト(*.m3u;*.wax;*.wvx;*.asx)|*.m3u;*.wax;*.wvx;*.asx|"
                                    "すべてのファイル(*.*)|*.*"));
    dialog.SetDefaultExt(QStringLiteral("m3u"));
    dialog.SetOptions(dialog.Options() + vcl::TOpenOptions{vcl::TOpenOption::ofFileMustExist});
    // QFileInfo needs a path in Qt's form while the dialog works with the native one, hence the
    // conversion there and back.
    if (!FLastPlaylist.isEmpty())
        dialog.SetInitialDir(vcl::FromNativePath(QFileInfo(vcl::ToNativePath(FLastPlaylist)).path()));
    if (!dialog.Execute())
        return;
    // Kept even if reading fails below, so the next attempt starts in the same folder.
    FLastPlaylist = dialog.FileName();
    if (!PlaylistToAlbum(vcl::ToNativePath(FLastPlaylist), *FAlbum)) {
        InformMessage(QStringLiteral("プレイリストの読み込みに失敗したか、内容が正しくありません"));
        return;
    }
    edtTitle->SetText(FAlbum->Title());
    edtArtist->SetText(FAlbum->Artist());
    RefreshGrid();
}

void TfrmAlbumData::ExportCSV()
{
    // The dialog reads the album list and not the working album, so pending edits must be in the
    // list first.
    CommitAlbum();
    const auto dialog = MakeDialog<TfrmAlbumExportCSV>(this);
    // The list must be set before the index: SetAlbums() gives the preview's scroll bar its range,
    // and the preview draws nothing without a list.
    dialog->SetAlbums(FAlbums.get());
    dialog->SetCurrent(CurrentIndex());
    dialog->ShowModal();
}

void TfrmAlbumData::ImportCSV()
{
    // Pending edits go into the list before the import adds to it and the editor jumps to album 0.
    CommitAlbum();
    const auto dialog = MakeDialog<TfrmAlbumImportCSV>(this);
    dialog->SetAlbums(FAlbums.get());
    if (dialog->ShowModal() != vcl::mrOk)
        return;
    if (FAlbums->GetCount() == 0)
        FAlbums->StoreAlbum(TAlbumInfo(), -1);
    ShowAlbumAt(0);
}

void TfrmAlbumData::PopupExtra()
{
    // The button's lower left corner in screen coordinates, so the menu drops down from it.
    const QPoint at = btnExtra->mapToGlobal(QPoint(0, btnExtra->height()));
    pmExtra->Popup(at.x(), at.y());
}

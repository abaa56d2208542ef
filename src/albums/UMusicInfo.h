#pragma once
// Music folders and playlists into albums: the entries of a folder's files or of a
// playlist gathered in a TMusicInfo, folder entries ordered, the album title and artist
// guessed, and the result appended as tracks to an album. Also the number splitting that
// the ordering and the bulk line editor share.

#include "platform/core/Persistent.h"

#include <QString>
#include <QStringList>

#include <vector>

class TAlbumInfo;

namespace vcl {
class TComponent;
}

struct TMusicRec {
    QString Album;
    QString Title;
    QString Artist;
    // Seconds; 0 or less is unknown.
    int Length = 0;
};

class TMusicInfo : public vcl::TPersistent {
    VCL_CLASS(TMusicInfo, vcl::TPersistent)

    int GetCount() const { return static_cast<int>(FRecords.size()); }
    int Add(const TMusicRec& rec);
    void GetRec(int index, TMusicRec& rec) const;
    void PutRec(int index, const TMusicRec& rec);
    void Exchange(int a, int b);

    QString AlbumTitle;
    QString AlbumArtist;

private:
    std::vector<TMusicRec> FRecords;
};

// Asks for a folder (TfrmSelectDir); on OK adds the names of its files (hidden ones too,
// no folders, as the file system lists them) to Files and gives the folder in the system's
// path form with its trailing backslash.
bool SelectMusicFolder(QStringList& files, QString& folder, vcl::TComponent* owner);
// The names of the files of Folder (in the system's path form), as SelectMusicFolder lists them.
QStringList ListMusicFolder(const QString& folder);
// Reads the listed files of Folder and appends them to Album; PlainNames takes file names
// as titles without looking for "(artist)" and the folder's "artist「album」".
void MusicFolderToAlbum(const QString& folder, const QStringList& files, TAlbumInfo& album, bool plainNames);
void ReadMusicFolder(const QString& folder, const QStringList& files, TMusicInfo& info, bool plainNames);
// Reads the playlist (a native path) and appends its entries to Album; false when it has none.
bool PlaylistToAlbum(const QString& playlistPath, TAlbumInfo& album);
// Appends the records as tracks; an empty album title or artist takes the info's.
void AppendMusicInfo(const TMusicInfo& info, TAlbumInfo& album);
// "m:ss", empty for an unknown length.
QString TrackTime(int seconds);

// A number at the start of Text, else (not LeadingOnly) at its end: Number and the Rest
// beside it. False, Number -1 and the whole text as Rest when there is none.
bool SplitNumber(const QString& text, int& number, QString& rest);
bool SplitLeadingNumber(const QString& text, int& number, QString& rest);

#pragma once
// Albums built in code for the album tests, and a scratch folder for their files.

#include "albums/UAlbumInfo.h"

#include "platform/core/NativePath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

struct TTrackTexts {
    const char* Title;
    const char* Artist;
    const char* Time;
    const char* Album;
};

inline std::unique_ptr<TAlbumInfo> MakeAlbum(const QString& title, const QString& artist,
                                             std::initializer_list<TTrackTexts> tracks = {})
{
    auto album = std::make_unique<TAlbumInfo>();
    album->SetTitle(title);
    album->SetArtist(artist);
    for (const TTrackTexts& texts : tracks) {
        TTrackInfo* track = album->Tracks()->Add();
        track->SetTitle(QString::fromUtf8(texts.Title));
        track->SetArtist(QString::fromUtf8(texts.Artist));
        track->SetTime(QString::fromUtf8(texts.Time));
        track->SetAlbum(QString::fromUtf8(texts.Album));
    }
    return album;
}

// The titles of the store's albums in order.
inline QStringList AlbumTitles(const TAlbums& albums)
{
    QStringList titles;
    for (int i = 0; i < albums.GetCount(); ++i)
        titles << albums.GetAlbum(i)->Title();
    return titles;
}

inline QStringList AlbumNames(const TAlbums& albums)
{
    QStringList names;
    for (int i = 0; i < albums.GetCount(); ++i)
        names << albums.GetName(i);
    return names;
}

class ScratchFolder {
public:
    ScratchFolder() { EXPECT_TRUE(FDir.isValid()); }
    // A file of the folder in the system's path form.
    QString File(const QString& name) const { return vcl::FromNativePath(FDir.filePath(name)); }
    QString Native(const QString& name) const { return FDir.filePath(name); }
    QString Path() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};

#include "albums/UMusicDiscAlbums.h"

#include "albums/UAlbumInfo.h"

#include "platform/core/OleError.h"

void AlbumFromXml(TAlbumInfo& album, ImXMLIniSection& section)
{
    album.SetTitle(ReadXMLString(section, QStringLiteral("title")));
    album.SetArtist(ReadXMLString(section, QStringLiteral("artist")));
    for (const auto& element : ChildSections(section, QStringLiteral("track"))) {
        TTrackInfo* track = album.Tracks()->Add();
        track->SetTitle(ReadXMLString(*element, QStringLiteral("title")));
        track->SetArtist(ReadXMLString(*element, QStringLiteral("artist")));
        track->SetTime(ReadXMLString(*element, QStringLiteral("time")));
    }
}

void AlbumToXml(ImXMLIniSection& section, const TAlbumInfo& album)
{
    vcl::OleCheck(section.WriteString(QStringLiteral("title"), album.Title()));
    vcl::OleCheck(section.WriteString(QStringLiteral("artist"), album.Artist()));
    vcl::TIntf<ImXMLIniSectionList> tracks;
    vcl::OleCheck(section.Sections(QStringLiteral("track"), tracks));
    for (int i = 0; i < album.TrackCount(); ++i) {
        const TTrackInfo* track = album.Tracks()->GetItem(i);
        vcl::TIntf<ImXMLIniSection> element;
        vcl::OleCheck(tracks->Add(element));
        vcl::OleCheck(element->WriteString(QStringLiteral("title"), track->Title()));
        vcl::OleCheck(element->WriteString(QStringLiteral("artist"), track->Artist()));
        vcl::OleCheck(element->WriteString(QStringLiteral("time"), track->Time()));
    }
}

void StoreMusicDiscAlbums(TAlbums& store, const std::vector<vcl::TIntf<ImXMLIniSection>>& albums)
{
    int index = store.GetCount();
    if (index == 0 || (index == 1 && store.GetAlbum(0)->IsSame(TAlbumInfo())))
        index = 0;
    for (const auto& section : albums) {
        TAlbumInfo album;
        AlbumFromXml(album, *section);
        store.StoreAlbum(album, index++);
    }
}

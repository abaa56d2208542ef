#pragma once
// Albums and their music-disc documents: an album section read into an album, an album
// written into a document, and found albums stored in the album store.

#include "albums/UmXMLIniFile.h"

#include <vector>

class TAlbumInfo;
class TAlbums;

// Album's title and artist from the section's "title" and "artist"; each "track" element
// appends a track with its "title", "artist" and "time".
void AlbumFromXml(TAlbumInfo& album, ImXMLIniSection& section);
// The album's "title" and "artist" into the section, and one appended "track" element
// with "title", "artist" and "time" for each track in order.
void AlbumToXml(ImXMLIniSection& section, const TAlbumInfo& album);
// Stores the albums after the store's albums; a store that holds nothing but one empty
// album has it replaced by the first.
void StoreMusicDiscAlbums(TAlbums& store, const std::vector<vcl::TIntf<ImXMLIniSection>>& albums);

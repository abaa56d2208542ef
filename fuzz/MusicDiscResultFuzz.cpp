// An importer plug-in's result document as the host reads it: the input's bytes are the
// UTF-16 text the plug-in returned. The text is refused when it does not parse or passes
// the size bound; otherwise every "album" element is read into an album, whose tracks are
// exactly the element's "track" elements.
// max_len: 16384

#include "FuzzSupport.h"

#include "albums/UAlbumInfo.h"
#include "albums/UMusicDiscAlbums.h"
#include "albums/UMusicDiscPlugins.h"

#include "platform/core/OleError.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::InputBytes(data, size);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    fuzz::Refusable<vcl::EOleSysError>([&] {
        const vcl::TIntf<ImXMLIniFile> result = ReadMusicDocument(text, QStringLiteral("fuzz"));
        for (const auto& section : ChildSections(*result, QStringLiteral("album"))) {
            TAlbumInfo album;
            AlbumFromXml(album, *section);
            fuzz::Require(album.TrackCount() == int(ChildSections(*section, QStringLiteral("track")).size()));
            fuzz::Require(album.Title() == ReadXMLString(*section, QStringLiteral("title")));
        }
    });
    return 0;
}

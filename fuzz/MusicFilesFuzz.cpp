// Music files, playlists and CSV files: the input is read as a music file's tags and
// playing time, as a playlist (whose entries may name the other scratch files) and as
// the lines of a CSV file imported by a mapping that its first byte chooses.
// max_len: 8192

#include "FuzzSupport.h"

#include "albums/UAlbumInfo.h"
#include "albums/UCsvUtil.h"
#include "albums/UMP3FileInfo.h"
#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"

#include <QRegularExpression>

#include <cstdint>

namespace {

void ReadMusicFile(const uint8_t* data, size_t size)
{
    TMP3FileInfo info;
    info.SetFileName(vcl::ToNativePath(fuzz::WriteInputFile(data, size, QStringLiteral("input.mp3"))));
    if (info.ReadInfo())
        fuzz::Require(info.Length >= 0 && !info.Title.isEmpty());
}

void ReadPlaylist(const uint8_t* data, size_t size)
{
    TM3UFileInfo playlist;
    playlist.SetFileName(vcl::ToNativePath(fuzz::WriteInputFile(data, size, QStringLiteral("input.m3u"))));
    const bool read = playlist.ReadPlaylist();
    fuzz::Require(read == (playlist.Count() > 0));
    for (int i = 0; i <= playlist.Count() + 1; ++i) {
        playlist.GetTitle(i);
        playlist.GetArtist(i);
        playlist.GetAlbum(i);
        playlist.GetLength(i);
    }
}

void ImportCsv(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    // Bit k of the first byte ties kind k to field k (or, with bit 5, to field 4 - k).
    TCsvMapping mapping{-1, -1, -1, -1, -1};
    for (int kind = 0; kind < CsvKindCount; ++kind)
        if (data[0] & (1u << kind))
            mapping[size_t(kind)] = data[0] & 0x20 ? CsvKindCount - 1 - kind : kind;
    const QStringList lines =
        vcl::FromCp932(QByteArrayView(data + 1, qsizetype(size - 1))).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    int albums = 0;
    int tracks = 0;
    fuzz::Refusable<vcl::EListError>([&] {
        ImportCsvLines(
            lines, mapping,
            [&](const TAlbumInfo& album) {
                ++albums;
                tracks += album.TrackCount();
            },
            nullptr);
    });
    fuzz::Require(tracks <= lines.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadMusicFile(data, size);
    ReadPlaylist(data, size);
    ImportCsv(data, size);
    return 0;
}

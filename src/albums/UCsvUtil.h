#pragma once
// The album CSV layout: rows of the switched-on column kinds (No., title, time, artist,
// album) in a chosen order, joined by ",". A field holding a comma or a double quote is
// enclosed in double quotes, its quotes doubled; splitting keeps the quotes, which
// UnquoteCsvField takes off (making "" one quote). Files are CP932 with CR LF.

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TAlbumInfo;
class TAlbums;

enum TCsvKind { ckNumber, ckTitle, ckTime, ckArtist, ckAlbum };
constexpr int CsvKindCount = 5;

struct TCsvOptions {
    // By kind: whether its column is written.
    std::array<bool, CsvKindCount> Enabled{true, true, true, true, true};
    // The kinds in column order, as decimal texts.
    QStringList Order{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                      QStringLiteral("4")};
};

// The marker of album rows in the No. column.
const QString CsvAlbumMarker = QStringLiteral("アルバム");

int ColumnOfKind(int kind, const TCsvOptions& options);
// Joins the values of the columns (by position) whose kinds are switched on.
void JoinCsvFields(const TCsvOptions& options, const std::array<QString, CsvKindCount>& values, QString& line);
void CsvHeaderRow(const TCsvOptions& options, QString& line);
void CsvAlbumRow(const TAlbums& albums, int albumIndex, const TCsvOptions& options, QString& line);
void CsvTrackRow(const TAlbums& albums, int albumIndex, int trackIndex, QString& line, const TCsvOptions& options);
// The rows of one album: the header row and the album row when asked for, then its tracks.
QStringList CsvAlbumRows(const TAlbums& albums, int albumIndex, const TCsvOptions& options, bool withHeader,
                         bool withAlbumRow);
// Appends the fields of Line, quotes kept.
void SplitCsvLine(QStringList& fields, const QString& line);
// Without one pair of enclosing quotes (Unquote), its doubled quotes made single.
QString UnquoteCsvField(const QString& field);

// For each kind, the 0-based field position tied to it, or -1.
using TCsvMapping = std::array<int, CsvKindCount>;
// The albums of the lines by Mapping, each handed to Store as it is complete: a line
// whose tied No. field is the album marker starts an album, every other line is a track.
// Progress gets each line's index first. A line too short for a tied position raises
// EListError; the albums stored before stay stored.
void ImportCsvLines(const QStringList& lines, const TCsvMapping& mapping,
                    const std::function<void(const TAlbumInfo& album)>& store,
                    const std::function<void(int line)>& progress);

#include "albums/UCsvUtil.h"

#include "albums/UAlbumInfo.h"

#include "foundation/Mcrstr.h"
#include "platform/core/Exceptions.h"

namespace {

const QChar Quote = QLatin1Char('"');
const QChar Comma = QLatin1Char(',');

QString CsvField(const QString& value)
{
    if (value.contains(Quote))
        return Quote + QString(value).replace(Quote, QStringLiteral("\"\"")) + Quote;
    if (value.contains(Comma))
        return Quote + value + Quote;
    return value;
}

// The values of the kinds placed at their columns.
void JoinByKind(const TCsvOptions& options, const std::array<QString, CsvKindCount>& byKind, QString& line)
{
    std::array<QString, CsvKindCount> values;
    for (int kind = 0; kind < CsvKindCount; ++kind) {
        const int column = ColumnOfKind(kind, options);
        if (column >= 0 && column < CsvKindCount)
            values[size_t(column)] = byKind[size_t(kind)];
    }
    JoinCsvFields(options, values, line);
}

// The field of Fields tied to Kind; EListError for a line too short for it.
QString Field(const QStringList& fields, const TCsvMapping& mapping, int kind)
{
    const int position = mapping[size_t(kind)];
    if (position >= fields.size())
        throw vcl::EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(position));
    return fields.at(position);
}

} // namespace

int ColumnOfKind(int kind, const TCsvOptions& options)
{
    return int(options.Order.indexOf(QString::number(kind)));
}

void JoinCsvFields(const TCsvOptions& options, const std::array<QString, CsvKindCount>& values, QString& line)
{
    QStringList fields;
    for (int column = 0; column < CsvKindCount && column < options.Order.size(); ++column) {
        const int kind = options.Order.at(column).toInt();
        if (kind >= 0 && kind < CsvKindCount && options.Enabled[size_t(kind)])
            fields << CsvField(values[size_t(column)]);
    }
    line = fields.join(Comma);
}

void CsvHeaderRow(const TCsvOptions& options, QString& line)
{
    JoinByKind(options, {QString(), QStringLiteral("タイトル"), QStringLiteral("時間"), QStringLiteral("アーティスト"),
                         QStringLiteral("アルバム")},
               line);
}

void CsvAlbumRow(const TAlbums& albums, int albumIndex, const TCsvOptions& options, QString& line)
{
    const TAlbumInfo* album = albums.GetAlbum(albumIndex);
    JoinByKind(options, {CsvAlbumMarker, album->Title(), QString(), album->Artist(), QString()}, line);
}

void CsvTrackRow(const TAlbums& albums, int albumIndex, int trackIndex, QString& line, const TCsvOptions& options)
{
    const TTrackInfo* track = albums.GetAlbum(albumIndex)->Tracks()->GetItem(trackIndex);
    JoinByKind(options, {QString::number(trackIndex + 1), track->Title(), track->Time(), track->Artist(), track->Album()},
               line);
}

QStringList CsvAlbumRows(const TAlbums& albums, int albumIndex, const TCsvOptions& options, bool withHeader,
                         bool withAlbumRow)
{
    QStringList rows;
    QString line;
    if (withHeader) {
        CsvHeaderRow(options, line);
        rows << line;
    }
    if (withAlbumRow) {
        CsvAlbumRow(albums, albumIndex, options, line);
        rows << line;
    }
    for (int track = 0; track < albums.GetAlbum(albumIndex)->TrackCount(); ++track) {
        CsvTrackRow(albums, albumIndex, track, line, options);
        rows << line;
    }
    return rows;
}

void SplitCsvLine(QStringList& fields, const QString& line)
{
    QString field;
    bool inQuotes = false;
    const qsizetype lastQuote = line.lastIndexOf(Quote);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == Comma && !inQuotes) {
            fields << field;
            field.clear();
            continue;
        }
        field += c;
        if (c == Quote && (inQuotes || i < lastQuote))
            inQuotes = !inQuotes;
    }
    fields << field;
}

QString UnquoteCsvField(const QString& field)
{
    const QString inside = Unquote(field);
    if (inside.size() == field.size())
        return field;
    return QString(inside).replace(QStringLiteral("\"\""), QString(Quote));
}

void ImportCsvLines(const QStringList& lines, const TCsvMapping& mapping,
                    const std::function<void(const TAlbumInfo& album)>& store,
                    const std::function<void(int line)>& progress)
{
    TAlbumInfo album;
    bool started = false;
    const auto tied = [&mapping](int kind) { return mapping[size_t(kind)] >= 0; };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (progress)
            progress(int(index));
        QStringList fields;
        SplitCsvLine(fields, lines.at(index));
        for (QString& field : fields)
            field = UnquoteCsvField(field);
        if (tied(ckNumber) && Field(fields, mapping, ckNumber) == CsvAlbumMarker) {
            if (started) {
                store(album);
                album.Clear();
            }
            started = true;
            if (tied(ckTitle))
                album.SetTitle(Field(fields, mapping, ckTitle));
            if (tied(ckArtist))
                album.SetArtist(Field(fields, mapping, ckArtist));
            continue;
        }
        TTrackInfo* track = album.Tracks()->Add();
        if (tied(ckTitle))
            track->SetTitle(Field(fields, mapping, ckTitle));
        if (tied(ckTime))
            track->SetTime(Field(fields, mapping, ckTime));
        if (tied(ckArtist))
            track->SetArtist(Field(fields, mapping, ckArtist));
        if (tied(ckAlbum))
            track->SetAlbum(Field(fields, mapping, ckAlbum));
        started = true;
    }
    store(album);
}

#pragma once
// What music files and playlists say about themselves. TMP3FileInfo reads the texts of an
// ID3 version 1 tag, an ID3 version 2.2 or 2.3 tag or a RIFF INFO list, and the playing
// time from the first MPEG audio frame header (refined by a Xing or VBRI header), also
// through a MacBinary wrapper. TM3UFileInfo reads M3U and ASX playlists into entries.
// Both only read.
//
// Encodings: tag texts of encoding 0, ID3v1 and INFO texts are CP932; ID3v2 encoding 1 is
// UTF-16 with its byte-order mark. A playlist with a UTF-8 mark, or valid UTF-8 holding
// non-ASCII bytes, is UTF-8, any other one CP932.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class TMP3FileInfo {
public:
    const QString& FileName() const { return FFileName; }
    // A native path.
    void SetFileName(const QString& name) { FFileName = name; }
    // True when an MPEG audio frame header was found and measured. The texts keep what
    // was read also when false.
    bool ReadInfo();

    // Whole seconds, 0 when not measured.
    int Length = 0;
    QString Title;
    QString Artist;
    QString Album;
    QString Comment;
    QString Year;
    QString Genre;
    QString RightsNotice;
    QString EncodedBy;
    QString Source;
    QString Software;

    // The genre name of an ID3 genre number ("Unknown(%d)" outside the table).
    static QString GenreName(int number);
    // A version 2 genre text with every part in parentheses replaced by its genre name.
    static QString DecodeGenre(const QString& text);

private:
    class TReader;
    void Clear();
    void ReadMacBinary(TReader& file);
    void ReadID3v1(TReader& file);
    void ReadRiff(TReader& file);
    void ReadInfoList(TReader& file, int64_t position, int64_t end);
    void ReadID3v2(TReader& file);
    void ReadID3v2Frames(TReader& file, int64_t position, int64_t end, int version);
    bool MeasureAudio(TReader& file);
    // The field of a tag slot (a v2.3 or v2.2 frame or an INFO identifier), or null.
    QString* SlotField(const QByteArray& id);

    QString FFileName;
    int64_t FDataStart = 0;
    int64_t FDataEnd = 0;
    int64_t FAudioStart = 0;
    int64_t FAudioEnd = 0;
};

class TM3UFileInfo {
public:
    // A native path.
    void SetFileName(const QString& name) { FFileName = name; }
    // False for a missing, unreadable or oversized file and for one without entries.
    bool ReadPlaylist();

    int Count() const { return FCount; }
    // 1-based; empty outside 1 to Count.
    QString GetPath(int index) const { return Item(FPaths, index); }
    QString GetTitle(int index) const { return Item(FTitles, index); }
    QString GetArtist(int index) const { return Item(FArtists, index); }
    QString GetAlbum(int index) const { return Item(FAlbums, index); }
    // Seconds, 0 when not a number or outside the range.
    int GetLength(int index) const;

    QString PlaylistTitle;
    QString PlaylistAuthor;

    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    static QString Item(const QStringList& list, int index);
    void ParseM3U(const QStringList& lines);
    void ParseAsx(const QStringList& lines);
    // False when reading must stop.
    bool ParseAsxLine(const QString& line);
    void Flush(QString& path, QString& title, QString& length);
    void PadTo(QStringList& list, int count);
    void NewEntry();
    void SetCurrent(QStringList& list, const QString& value);

    QString FFileName;
    int FCount = 0;
    QStringList FPaths;
    QStringList FTitles;
    QStringList FLengths;
    QStringList FArtists;
    QStringList FAlbums;
};

// The text of a playlist file's bytes, by the rule above.
QString DecodePlaylistText(const QByteArray& bytes);

// M3U and ASX playlists.

#include "albums/UMP3FileInfo.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <exception>
#include <optional>

namespace {

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool HasNonAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return true;
    return false;
}

// The tokens of an ASX line: blanks skipped, quoted strings with their quotes, "$" hex
// numbers, decimal numbers, the comparison signs, identifiers and single characters.
class TAsxTokens {
public:
    explicit TAsxTokens(const QString& text) : FText(text) {}

    std::optional<QString> Next()
    {
        while (FAt < FText.size() && (FText.at(FAt).unicode() <= 32 || FText.at(FAt) == QChar(0x3000)))
            ++FAt;
        if (FAt >= FText.size())
            return std::nullopt;
        const qsizetype start = FAt;
        const QChar c = FText.at(FAt);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = FText.indexOf(c, FAt + 1);
            FAt = close < 0 ? FText.size() : close + 1;
        } else if (c == QLatin1Char('$') && FAt + 1 < FText.size() && IsHex(FText.at(FAt + 1))) {
            for (++FAt; FAt < FText.size() && IsHex(FText.at(FAt));)
                ++FAt;
        } else if (IsDigit(c)) {
            ReadNumber();
        } else if (c == QLatin1Char('<')) {
            ++FAt;
            if (FAt < FText.size() && (FText.at(FAt) == QLatin1Char('>') || FText.at(FAt) == QLatin1Char('=')))
                ++FAt;
        } else if (c == QLatin1Char('>')) {
            ++FAt;
            if (FAt < FText.size() && FText.at(FAt) == QLatin1Char('='))
                ++FAt;
        } else if (IsIdentStart(c)) {
            for (++FAt; FAt < FText.size() && (IsIdentStart(FText.at(FAt)) || IsDigit(FText.at(FAt)));)
                ++FAt;
        } else {
            ++FAt;
        }
        return FText.mid(start, FAt - start);
    }
    // The text after the last token.
    QString Rest() const { return FText.mid(FAt); }

private:
    static bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    static bool IsHex(QChar c)
    {
        return IsDigit(c) || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    }
    static bool IsIdentStart(QChar c) { return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter()); }
    void ReadNumber()
    {
        while (FAt < FText.size() && IsDigit(FText.at(FAt)))
            ++FAt;
        if (FAt + 1 < FText.size() && FText.at(FAt) == QLatin1Char('.') && IsDigit(FText.at(FAt + 1)))
            for (++FAt; FAt < FText.size() && IsDigit(FText.at(FAt));)
                ++FAt;
        if (FAt < FText.size() && FText.at(FAt).toLower() == QLatin1Char('e')) {
            qsizetype at = FAt + 1;
            if (at < FText.size() && (FText.at(at) == QLatin1Char('+') || FText.at(at) == QLatin1Char('-')))
                ++at;
            if (at < FText.size() && IsDigit(FText.at(at))) {
                FAt = at;
                while (FAt < FText.size() && IsDigit(FText.at(FAt)))
                    ++FAt;
            }
        }
    }

    QString FText;
    qsizetype FAt = 0;
};

bool Is(const std::optional<QString>& token, const char* text)
{
    return token && token->compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

bool IsQuoted(const std::optional<QString>& token)
{
    return token && !token->isEmpty() && (token->at(0) == QLatin1Char('"') || token->at(0) == QLatin1Char('\''));
}

QString Unquoted(const QString& token)
{
    QString text = token.mid(1);
    if (!text.isEmpty() && text.back() == token.at(0))
        text.chop(1);
    return text;
}

// A field of a duration: a number of no more than five digits before its point (the total of
// hours, minutes and seconds then fits an int); anything else counts as 0.
int NumberOrZero(const std::optional<QString>& token)
{
    constexpr double Limit = 100000;
    const double value = token ? token->toDouble() : 0;
    return std::abs(value) < Limit ? int(value) : 0;
}

} // namespace

QString DecodePlaylistText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (HasNonAscii(bytes) && IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return vcl::FromCp932(bytes);
}

QString TM3UFileInfo::Item(const QStringList& list, int index)
{
    return index >= 1 && index <= list.size() ? list.at(index - 1) : QString();
}

int TM3UFileInfo::GetLength(int index) const
{
    bool ok = false;
    const int length = Item(FLengths, index).trimmed().toInt(&ok);
    return ok ? length : 0;
}

bool TM3UFileInfo::ReadPlaylist()
{
    QFile file(FFileName);
    if (!file.exists())
        return false;
    try {
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
            return false;
        QByteArray bytes = file.readAll();
        bytes.replace('\0', ' ');
        FCount = 0;
        for (QStringList* list : {&FPaths, &FTitles, &FLengths, &FArtists, &FAlbums})
            list->clear();
        PlaylistTitle.clear();
        PlaylistAuthor.clear();
        const QStringList lines = DecodePlaylistText(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        if (!lines.isEmpty() && lines.first().left(4).compare(QLatin1String("<ASX"), Qt::CaseInsensitive) == 0)
            ParseAsx(lines);
        else
            ParseM3U(lines);
        for (QStringList* list : {&FPaths, &FTitles, &FLengths, &FArtists, &FAlbums})
            PadTo(*list, FCount);
        return FCount > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TM3UFileInfo::PadTo(QStringList& list, int count)
{
    while (list.size() < count)
        list << QString();
}

void TM3UFileInfo::Flush(QString& path, QString& title, QString& length)
{
    if (path.isEmpty())
        return;
    FPaths << path;
    if (!title.isEmpty()) {
        FTitles << title;
        FLengths << length;
    } else {
        // Relative entries name files beside the playlist.
        TMP3FileInfo music;
        music.SetFileName(QFileInfo(FFileName).dir().filePath(vcl::ToNativePath(path)));
        if (music.ReadInfo()) {
            FTitles << music.Title;
            FLengths << QString::number(music.Length);
        }
    }
    ++FCount;
    PadTo(FTitles, FPaths.size());
    PadTo(FLengths, FPaths.size());
    path.clear();
    title.clear();
    length.clear();
}

void TM3UFileInfo::ParseM3U(const QStringList& lines)
{
    QString path;
    QString title;
    QString length;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            if (line.mid(1, 6).compare(QLatin1String("EXTINF"), Qt::CaseInsensitive) != 0)
                continue;
            Flush(path, title, length);
            const QString info = line.mid(8);
            const qsizetype comma = info.indexOf(QLatin1Char(','));
            if (comma >= 0) {
                length = info.left(comma);
                title = info.mid(comma + 1, 255);
            }
            continue;
        }
        Flush(path, title, length);
        path = line;
    }
    Flush(path, title, length);
}

void TM3UFileInfo::ParseAsx(const QStringList& lines)
{
    for (const QString& line : lines)
        if (!ParseAsxLine(line))
            return;
}

void TM3UFileInfo::NewEntry()
{
    ++FCount;
    for (QStringList* list : {&FPaths, &FTitles, &FLengths, &FArtists, &FAlbums})
        PadTo(*list, FCount);
}

void TM3UFileInfo::SetCurrent(QStringList& list, const QString& value)
{
    if (FCount > 0)
        list[FCount - 1] = value;
}

bool TM3UFileInfo::ParseAsxLine(const QString& line)
{
    TAsxTokens tokens(line);
    if (!Is(tokens.Next(), "<"))
        return true;
    const auto element = tokens.Next();
    if (Is(element, "ASX")) {
        FCount = 0;
        for (QStringList* list : {&FPaths, &FTitles, &FLengths, &FArtists, &FAlbums})
            list->clear();
    } else if (Is(element, "Entry")) {
        NewEntry();
    } else if (Is(element, "Title")) {
        if (!Is(tokens.Next(), ">"))
            return false;
        const QString rest = tokens.Rest();
        const qsizetype end = rest.lastIndexOf(QLatin1Char('<'));
        if (end < 1)
            return false;
        SetCurrent(FTitles, rest.left(end));
    } else if (Is(element, "Duration")) {
        if (!Is(tokens.Next(), "value") || !Is(tokens.Next(), "="))
            return false;
        const auto value = tokens.Next();
        if (!IsQuoted(value))
            return false;
        QString time = value->mid(1);
        const qsizetype dot = time.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            time.truncate(dot);
        TAsxTokens parts(time);
        const int hours = NumberOrZero(parts.Next());
        parts.Next();
        const int minutes = NumberOrZero(parts.Next());
        parts.Next();
        const int seconds = NumberOrZero(parts.Next());
        SetCurrent(FLengths, QString::number(hours * 3600 + minutes * 60 + seconds));
    } else if (Is(element, "Ref")) {
        if (!Is(tokens.Next(), "href") || !Is(tokens.Next(), "="))
            return false;
        const auto value = tokens.Next();
        if (!IsQuoted(value))
            return false;
        SetCurrent(FPaths, Unquoted(*value));
    } else if (Is(element, "Param")) {
        if (!Is(tokens.Next(), "Name") || !Is(tokens.Next(), "="))
            return false;
        const auto name = tokens.Next();
        if (!IsQuoted(name))
            return false;
        const QString which = *name;
        const bool album = which.compare(QLatin1String("\"Album\""), Qt::CaseInsensitive) == 0;
        const bool artist = which.compare(QLatin1String("\"Artist\""), Qt::CaseInsensitive) == 0;
        const bool title = which.compare(QLatin1String("\"Name\""), Qt::CaseInsensitive) == 0;
        if (!album && !artist && !title)
            return true;
        if (!Is(tokens.Next(), "Value") || !Is(tokens.Next(), "="))
            return false;
        const auto value = tokens.Next();
        if (!IsQuoted(value))
            return false;
        const QString text = Unquoted(*value);
        if (FCount == 0)
            (artist ? PlaylistAuthor : PlaylistTitle) = text;
        else
            SetCurrent(album ? FAlbums : FArtists, text);
    }
    return true;
}

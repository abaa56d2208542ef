/*
 * Reads and writes a small three-line text: a signature, a line with version and date, and a
 * package name. ParseVersionUpFile turns down a text with a wrong shape, signature or name, but
 * takes an unreadable version or date as 0. VersionUpText writes the same three lines, and the
 * other functions judge package names and build a package's address.
 */
#include "printing/VersionUpFile.h"

#include "platform/core/StringList.h"

#include <QStringList>

#include <array>

namespace {

const QString Signature = QStringLiteral("HALVERINE VERSION UP FILE");

bool IsSkipped(QChar c)
{
    return c == u' ' || c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0x3000);
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The tokens of the date text, in order.
class TDateTokens {
public:
    explicit TDateTokens(const QString& text) : FText(text) {}

    // The next token as a number: 0 for a token that is no number or none at all.
    int Next()
    {
        while (FAt < FText.size() && IsSkipped(FText[FAt]))
            ++FAt;
        if (FAt >= FText.size())
            return 0;
        // A token that is not a number is one character long, which lets Next also step over a
        // separator such as / or :.
        if (!IsAsciiDigit(FText[FAt])) {
            ++FAt;
            return 0;
        }
        int value = 0;
        while (FAt < FText.size() && IsAsciiDigit(FText[FAt])) {
            // Longer runs than any date part overflow into an impossible value.
            value = value > 100000 ? 100001 : value * 10 + (FText[FAt].unicode() - u'0');
            ++FAt;
        }
        return value;
    }

private:
    const QString& FText;
    qsizetype FAt = 0;
};

// Lines split at CR LF, LF or CR.
QStringList SplitLines(const QString& text)
{
    QString unified = text;
    // The pairs must be replaced first, else each CR LF would give two line ends.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(u'\r', u'\n');
    return unified.split(u'\n');
}

} // namespace

bool IsPlainPackageName(const QString& name)
{
    // PackageAddress puts the name after a slash, so characters that could change folder, drive or
    // query are refused: "a/b.ppr" and ".." fail, "a.ppr" passes.
    if (name.isEmpty() || name.size() > MaxPackageNameLength || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'?' || c == u'#' || c.unicode() < 0x20)
            return false;
    return true;
}

bool IsCompressedPackageName(const QString& name)
{
    return !name.endsWith(QStringLiteral(".ppr"), Qt::CaseInsensitive);
}

std::optional<TVersionUpFile> ParseVersionUpFile(const QString& text)
{
    QStringList lines = SplitLines(text);
    // A line end after the third line yields a fourth, empty string; a text without that line end
    // is accepted as well.
    if (lines.size() == 4 && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 3 || lines[0].compare(Signature, Qt::CaseInsensitive) != 0 || !IsPlainPackageName(lines[2]))
        return std::nullopt;
    vcl::TStringList items;
    items.SetCommaText(lines[1]);
    TVersionUpFile file;
    bool ok = false;
    const int version = items.Count() > 0 ? items.Strings(0).toInt(&ok) : 0;
    file.Version = ok ? version : 0;
    file.Date = items.Count() > 1 ? ParseUpdateDate(items.Strings(1)) : 0;
    file.PackageName = lines[2];
    return file;
}

QString PackageAddress(const QString& updaterURL, const QString& name)
{
    // The name replaces everything after the last slash: "a/b/info.txt" with "x.ppr" gives
    // "a/b/x.ppr".
    const qsizetype slash = updaterURL.lastIndexOf(u'/');
    return (slash >= 0 ? updaterURL.left(slash) : QString()) + u'/' + name;
}

vcl::TDateTime ParseUpdateDate(const QString& text)
{
    TDateTokens tokens(text);
    std::array<int, 6> parts{};
    // In text like yyyy/mm/dd hh:nn:ss the / and : take a token each, but the space after the day
    // is skipped inside Next, so no separator is read there. A text that ends after the day gives
    // midnight, since missing tokens are 0.
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i] = tokens.Next();
        // Separators follow the year, the month, the hour and the minute.
        if (i == 0 || i == 1 || i == 3 || i == 4)
            tokens.Next();
    }
    const auto [year, month, day, hour, minute, second] = parts;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return 0;
    static constexpr std::array<int, 12> monthDays{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > monthDays[static_cast<size_t>(month - 1)] || (month == 2 && day == 29 && !vcl::IsLeapYear(year)))
        return 0;
    return vcl::EncodeDate(year, month, day) + vcl::EncodeTime(hour, minute, second, 0);
}

QString VersionUpText(int version, vcl::TDateTime date, const QString& packageName)
{
    // The date is quoted because it has a space in it, which would otherwise split it in the comma
    // text.
    return Signature + QStringLiteral("\r\n%1,\"%2\"\r\n").arg(version).arg(
                           vcl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), date)) +
           packageName + QStringLiteral("\r\n");
}

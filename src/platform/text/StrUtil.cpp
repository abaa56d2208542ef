/*
 * Converts between text and numbers, compares and changes case, trims, quotes and splits file
 * names, with no state but a cached C locale and a collator per thread. The number parsers answer
 * an empty optional for bad input; StrToInt and StrToFloat turn that into an EConvertError, the
 * Def forms into the caller's default. The file name functions rest on the position of the last
 * separator, -1 when there is none.
 */
#include "platform/text/StrUtil.h"

#include "platform/core/Exceptions.h"
#include "platform/text/Format.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <locale.h>

namespace vcl {

namespace {

// ASCII digits only: full-width digits, which QChar's own test accepts, are refused, so ParseFloat
// may cast what passes to char.
bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Takes in code 0 up to the blank; the ideographic space U+3000 lies above it and stays.
bool IsTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

// Skips leading blanks, then reads a sign, an optional hexadecimal prefix and digits up to the
// very end, so a trailing blank makes the text invalid. "$FFFFFFFF" gives -1 and "-$10" gives -16.
std::optional<int> ParseInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    bool hex = false;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;
    uint64_t magnitude = 0;
    // A negative decimal may reach 2147483648, one more than a positive one. Testing after each
    // digit keeps the magnitude within 32 bits before the next multiplication, so the 64-bit value
    // cannot wrap however long the text is.
    const uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 2147483648u : 2147483647u);
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * (hex ? 16 : 10) + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    // Hexadecimal fills the 32 bits; the sign then applies to the 32-bit value.
    const uint32_t bits = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    return static_cast<int32_t>(bits);
}

// Checks the syntax while copying the characters to a plain ASCII string, so strtod_l sees only a
// form already accepted; words such as "INF" or "NAN" never reach it.
std::optional<double> ParseFloat(QStringView text)
{
    const QString trimmed = Trim(text);
    std::string ascii;
    qsizetype i = 0;
    auto digitsAt = [&]() {
        qsizetype n = 0;
        while (i < trimmed.size() && IsDigit(trimmed[i])) {
            ascii += static_cast<char>(trimmed[i++].unicode());
            ++n;
        }
        return n;
    };
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-')) {
        if (trimmed[i] == u'-')
            ascii += '-';
        ++i;
    }
    qsizetype mantissaDigits = digitsAt();
    if (i < trimmed.size() && trimmed[i] == u'.') {
        ascii += '.';
        ++i;
        mantissaDigits += digitsAt();
    }
    // The digits on both sides of the point are counted together: "1." and ".5" pass, "." does
    // not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < trimmed.size() && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-'))
            ascii += static_cast<char>(trimmed[i++].unicode());
        if (digitsAt() == 0)
            return std::nullopt;
    }
    if (i != trimmed.size())
        return std::nullopt;
    // The C locale's conversion: '.' whatever the process locale; a value too small to be told
    // from zero becomes zero (or the nearest subnormal), a value too large becomes infinite.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t());
    const double value = strtod_l(ascii.c_str(), nullptr, cLocale);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

qsizetype LastSeparator(QStringView fileName)
{
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (fileName[i] == u'\\' || fileName[i] == u'/')
            return i;
    }
    return -1;
}

// The position of the extension's '.', or -1.
qsizetype ExtensionDot(QStringView fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last separator belongs to a directory: in "a.b\c" the dot is at 1 and the
    // separator at 3, so there is no extension.
    return dot > LastSeparator(fileName) ? dot : -1;
}

} // namespace

QString HexDigits(uint64_t bits, int digits)
{
    return QString::number(bits, 16).toUpper().rightJustified(digits, u'0');
}

int StrToInt(const QString& text)
{
    if (const auto value = ParseInteger(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' は整数値ではありません").arg(text));
}

int StrToIntDef(const QString& text, int defaultValue)
{
    return ParseInteger(text).value_or(defaultValue);
}

double StrToFloat(const QString& text)
{
    if (const auto value = ParseFloat(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' は正しい浮動小数点数値ではありません").arg(text));
}

double StrToFloatDef(const QString& text, double defaultValue)
{
    return ParseFloat(text).value_or(defaultValue);
}

QString FloatToStr(double value)
{
    return FloatToStrF(value, ffGeneral, 15, 0);
}

int CompareText(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = AsciiUpper(a[i].unicode()) - AsciiUpper(b[i].unicode());
        if (difference != 0)
            return difference;
    }
    // When the shorter text is a prefix of the longer one the length decides: "abc" against "ABCD"
    // gives -1.
    return static_cast<int>(a.size() - b.size());
}

bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

QString UpperCase(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = AsciiUpper(text[i].unicode());
    return result;
}

QString LowerCase(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = AsciiLower(text[i].unicode());
    return result;
}

QString AnsiUpperCase(QStringView text)
{
    return text.toString().toUpper();
}

QString TrimLeft(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && IsTrimmed(text[begin]))
        ++begin;
    return text.sliced(begin).toString();
}

QString TrimRight(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && IsTrimmed(text[end - 1]))
        --end;
    return text.first(end).toString();
}

QString Trim(QStringView text)
{
    // The temporary string lives until TrimRight has returned its own copy, so the view into it
    // stays valid.
    return TrimRight(TrimLeft(text));
}

QString AnsiQuotedStr(QStringView text, QChar quote)
{
    QString result(quote);
    for (QChar c : text) {
        result += c;
        if (c == quote)
            result += c;
    }
    return result + quote;
}

QString QuotedStr(QStringView text)
{
    return AnsiQuotedStr(text, u'\'');
}

QString AnsiExtractQuotedStr(QStringView text, qsizetype& position, QChar quote)
{
    // An empty quoted text also gives an empty result; only the moved position tells it from this
    // case.
    if (position < 0 || position >= text.size() || text[position] != quote)
        return QString();
    QString result;
    qsizetype i = position + 1;
    while (i < text.size()) {
        if (text[i] == quote) {
            // Two quotes in a row stand for one and do not end the text. From position 0,
            // 'it''s',x yields it's and leaves the position at 7, on the comma.
            if (i + 1 < text.size() && text[i + 1] == quote) {
                result += quote;
                i += 2;
                continue;
            }
            ++i; // the closing quote
            break;
        }
        result += text[i++];
    }
    position = i;
    return result;
}

QString ExtractFileName(QStringView fileName)
{
    return fileName.sliced(LastSeparator(fileName) + 1).toString();
}

QString ExtractFilePath(QStringView fileName)
{
    return fileName.first(LastSeparator(fileName) + 1).toString();
}

QString ExtractFileDir(QStringView fileName)
{
    qsizetype length = LastSeparator(fileName) + 1;
    // A separator after another separator or a colon is kept, as is one at the very start:
    // "C:\dir\f" gives "C:\dir", while "C:\f" gives "C:\" and "\f" gives "\".
    if (length > 1) {
        const QChar before = fileName[length - 2];
        if (before != u'\\' && before != u'/' && before != u':')
            --length;
    }
    return fileName.first(length).toString();
}

QString ExtractFileExt(QStringView fileName)
{
    const qsizetype dot = ExtensionDot(fileName);
    return dot < 0 ? QString() : fileName.sliced(dot).toString();
}

QString ChangeFileExt(QStringView fileName, QStringView extension)
{
    const qsizetype dot = ExtensionDot(fileName);
    // The extension brings its own dot: "a.txt" with ".ini" gives "a.ini", and an empty one
    // removes the old extension.
    return (dot < 0 ? fileName : fileName.first(dot)).toString().append(extension);
}

int AnsiCompareStr(const QString& a, const QString& b)
{
    // Built once in each thread that compares, so the collator is neither set up again per call
    // nor shared between threads.
    static thread_local const QCollator collator = [] {
        QCollator japanese{QLocale(QLocale::Japanese, QLocale::Japan)};
        japanese.setCaseSensitivity(Qt::CaseSensitive);
        return japanese;
    }();
    return collator.compare(a, b);
}

} // namespace vcl

#pragma once
// The class library's string routines: number conversions, case and trimming,
// quoting, and the parts of file names.

#include <QChar>
#include <QString>
#include <QStringView>

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace vcl {

template <class T>
concept IntegerType = std::integral<T> && !std::same_as<T, bool>;

template <IntegerType T>
QString IntToStr(T value)
{
    return QString::number(value);
}

// Upper-case hexadecimal of Bits, at least Digits digits.
QString HexDigits(uint64_t bits, int digits);

// Hexadecimal in the value's own width: a negative 32-bit value shows as 8 digits, a
// negative 64-bit one as 16.
template <IntegerType T>
QString IntToHex(T value, int digits)
{
    return HexDigits(static_cast<std::make_unsigned_t<T>>(value), digits);
}

// Decimal or, after "$", "x" or "0x", hexadecimal (up to $FFFFFFFF, taken as 32 bits), with an
// optional sign and leading blanks. Anything else raises EConvertError "'S' は整数値ではありません".
int StrToInt(const QString& text);
int StrToIntDef(const QString& text, int defaultValue);

// [sign] digits [. digits] [E [sign] digits] with '.' as the decimal separator and blanks
// on either side; anything else, or a value beyond the range of double, raises
// EConvertError "'S' は正しい浮動小数点数値ではありません".
double StrToFloat(const QString& text);
double StrToFloatDef(const QString& text, double defaultValue);
// General format with 15 significant digits ("0.1", "1.5E20").
QString FloatToStr(double value);

// Case-insensitive for the letters A..Z only; CompareText answers <0, 0 or >0.
bool SameText(QStringView a, QStringView b);
int CompareText(QStringView a, QStringView b);
// A..Z and a..z only; other characters are unchanged.
QString UpperCase(QStringView text);
QString LowerCase(QStringView text);
// Every letter that has an upper-case form.
QString AnsiUpperCase(QStringView text);
// Locale-aware and case-sensitive, by the Japanese collation whatever the environment's
// locale: <0, 0 or >0.
int AnsiCompareStr(const QString& a, const QString& b);

// Without the leading and/or trailing characters up to ' ' (blanks and control characters).
QString Trim(QStringView text);
QString TrimLeft(QStringView text);
QString TrimRight(QStringView text);

// Text in Quote characters, each Quote inside doubled; QuotedStr quotes with '.
QString QuotedStr(QStringView text);
QString AnsiQuotedStr(QStringView text, QChar quote);
// Reads a quoted text that begins at Position: answers it without the quotes and with doubled
// quotes made single, and moves Position past the closing quote (to the end when there is none).
// When Text has no Quote at Position, answers an empty text and leaves Position unchanged.
QString AnsiExtractQuotedStr(QStringView text, qsizetype& position, QChar quote);

// File names split at the last "\" or "/".
QString ExtractFileName(QStringView fileName);
// Up to and including the last separator.
QString ExtractFilePath(QStringView fileName);
// As ExtractFilePath without the final separator, except for a root ("\", "C:\").
QString ExtractFileDir(QStringView fileName);
// From the last '.' of the name part on ("" when it has none).
QString ExtractFileExt(QStringView fileName);
QString ChangeFileExt(QStringView fileName, QStringView extension);

} // namespace vcl

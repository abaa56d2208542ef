/*
 * Offers ini-file calls over registry keys: a section names a key and an ident a value in it.
 * Everything is written as text, since WriteInteger and WriteBool format their value and go
 * through WriteString. Reading runs the other way, from ReadBool through ReadInteger to
 * ReadString, with IntegerOr parsing the text.
 */
#include "platform/registry/RegIniFile.h"

#include <algorithm>

namespace vcl {

namespace {

// The whole number Text spells (leading spaces, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x", which may cover all 32 bits), or Default.
int32_t IntegerOr(const QString& text, int32_t defaultValue)
{
    QStringView digits(text);
    while (digits.startsWith(u' '))
        digits = digits.mid(1);
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits = digits.mid(1);
    int base = 10;
    if (digits.startsWith(u'$')) {
        base = 16;
        digits = digits.mid(1);
    } else if (digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    // Every remaining character must be a digit of the base, so a second sign, a trailing space or
    // a bare "$" gives the default.
    const bool wellFormed = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [base](QChar c) {
        return (c >= u'0' && c <= u'9')
               || (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
    });
    bool ok = false;
    const qulonglong magnitude = wellFormed ? digits.toULongLong(&ok, base) : 0;
    if (!ok)
        return defaultValue;
    if (base == 16) {
        // Hexadecimal text is a 32-bit pattern, not a signed range: "$FFFFFFFF" gives -1, and so
        // does "-$1". Nine significant digits are too many and give the default.
        if (magnitude > 0xFFFFFFFFull)
            return defaultValue;
        const uint32_t bits = static_cast<uint32_t>(magnitude);
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" gives the
    // default. The sign is applied in 64 bits because that magnitude does not fit an int32_t.
    if (magnitude > (negative ? 2147483648ull : 2147483647ull))
        return defaultValue;
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
}

} // namespace

VCL_DEFINE_CLASS(TRegIniFile, "TRegIniFile")

TRegIniFile::TRegIniFile(const QString& fileName) : FFileName(fileName)
{
    OpenKey(fileName, true);
}

QString TRegIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const auto data = ReadData(KeyPath(section), ident);
    if (!data)
        return defaultValue;
    if (const auto* text = std::get_if<QString>(&*data))
        return *text;
    // A value that exists but is not text does not fall back to the default. Nothing is returned
    // after this call, so ReadError must not come back.
    ReadError(ident);
}

int32_t TRegIniFile::ReadInteger(const QString& section, const QString& ident, int32_t defaultValue) const
{
    // A missing value is read as empty text, which IntegerOr turns into the default, just as it
    // does with malformed text.
    return IntegerOr(ReadString(section, ident, QString()), defaultValue);
}

bool TRegIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // Any number but zero is true, so "2" reads as true, while a word such as "yes" gives the
    // default.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    WriteData(KeyPath(section), ident, value, true);
}

void TRegIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value)
{
    WriteString(section, ident, QString::number(value));
}

void TRegIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TRegIniFile::EraseSection(const QString& section)
{
    // The qualification is needed because the two-argument DeleteKey of this class hides the
    // inherited one.
    TRegistry::DeleteKey(section);
}

void TRegIniFile::DeleteKey(const QString& section, const QString& ident)
{
    DeleteData(KeyPath(section), ident);
}

QStringList TRegIniFile::ReadSection(const QString& section) const
{
    return ValueNamesAt(KeyPath(section));
}

QStringList TRegIniFile::ReadSections() const
{
    return KeyNamesAt(KeyPath(QString()));
}

} // namespace vcl

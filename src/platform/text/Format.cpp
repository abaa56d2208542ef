/*
 * Turns numbers and argument lists into text. A double is first expanded into decimal digits with
 * an exponent, then rounded to the digits wanted, and then laid out as fixed or scientific text,
 * so the layout step does no rounding. The pattern formatter walks its format string once with a
 * cursor, reads each specifier's index, width and precision, converts the argument it selects and
 * pads the result; its floating-point types go through that same conversion. A bad specifier or
 * argument ends the call with an exception, so no partial text comes back.
 */
#include "platform/text/Format.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <string>

namespace vcl {

namespace {

constexpr QChar DecimalSeparator = u'.';
constexpr QChar ThousandSeparator = u',';
// The most significant digits a conversion produces, as the class library's widest
// floating-point type carries.
constexpr int MaxPrecision = 18;
// Widths and precisions beyond this are taken for a broken format rather than
// allocated.
constexpr int MaxFieldSize = 1000000;

// A value as decimal digits: 0.d1d2d3... x 10^Exponent. Digits has no leading or
// trailing zeros and is empty for zero.
struct TDecimal {
    // Stays set for negative zero and for values that round to zero; Sign decides whether it
    // shows.
    bool Negative = false;
    // 1234.5 is held as "12345" with Exponent 4, and 0.05 as "5" with Exponent -1.
    std::string Digits;
    int Exponent = 0;
};

// Restores the rule on trailing zeros after a conversion or a rounding; zero also gets Exponent 0,
// so that it has one form.
void DropTrailingZeros(TDecimal& number)
{
    while (!number.Digits.empty() && number.Digits.back() == '0')
        number.Digits.pop_back();
    if (number.Digits.empty())
        number.Exponent = 0;
}

// The exact binary value correctly rounded to MaxPrecision significant digits.
TDecimal ToDecimal(double value)
{
    TDecimal number;
    number.Negative = std::signbit(value);
    if (value == 0)
        return number;
    // Room for 18 digits, the point and a signed exponent of up to three digits.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, MaxPrecision - 1);
    // "d.ddddddddddddddddde[+-]xx"
    const std::string text(buffer, written.ptr);
    const auto ePos = text.find('e');
    // Joins the digit before the point with those after it. The point then stands before the first
    // digit, so the exponent grows by one: 1.5 arrives as "1.50000000000000000e+00" and becomes
    // "15" with Exponent 1.
    number.Digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    number.Exponent = std::stoi(text.substr(ePos + 1)) + 1;
    DropTrailingZeros(number);
    return number;
}

// Keeps Count significant digits (none when Count <= 0), rounding half away from zero.
void RoundToDigits(TDecimal& number, int count)
{
    // The cast keeps the comparison signed, as count can be negative.
    if (static_cast<int>(number.Digits.size()) <= count)
        return;
    // The first digit lies beyond the place that decides the rounding, so the value is too small
    // to reach half a unit: 0.05 without decimals arrives with count -1 and becomes zero.
    if (count < 0) {
        number.Digits.clear();
        number.Exponent = 0;
        return;
    }
    // With count 0 the first digit alone decides: 0.5 without decimals loses its "5", then rounds
    // up to "1" with Exponent 1.
    const bool roundUp = number.Digits[count] >= '5';
    number.Digits.resize(count);
    if (roundUp) {
        // A carry turns trailing nines into zeros, which are simply dropped: "1299" cut to three
        // digits goes from "129" to "13". If nothing but nines was kept, the result is the next
        // power of ten, a single "1" with the exponent one higher.
        while (!number.Digits.empty() && number.Digits.back() == '9')
            number.Digits.pop_back();
        if (number.Digits.empty()) {
            number.Digits.push_back('1');
            ++number.Exponent;
        } else {
            ++number.Digits.back();
        }
    }
    DropTrailingZeros(number);
}

// A value that rounded to zero shows without its sign.
QString Sign(const TDecimal& number)
{
    return (number.Negative && !number.Digits.empty()) ? QStringLiteral("-") : QString();
}

// Positions before the first stored digit or after the last one are zeros, so callers can index by
// decimal place without checking the length.
char DigitAt(const TDecimal& number, int index)
{
    return (index >= 0 && index < static_cast<int>(number.Digits.size())) ? number.Digits[index] : '0';
}

QString ExponentText(int exponent, int minDigits, bool alwaysSigned)
{
    QString text = exponent < 0 ? QStringLiteral("-") : (alwaysSigned ? QStringLiteral("+") : QString());
    text += QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
    return text;
}

QString Scientific(const TDecimal& number, int mantissaDigits, int exponentDigits, bool alwaysSigned)
{
    QString text = Sign(number);
    text += QChar::fromLatin1(number.Digits.empty() ? '0' : number.Digits[0]);
    if (mantissaDigits > 1) {
        text += DecimalSeparator;
        for (int i = 1; i < mantissaDigits; ++i)
            text += QChar::fromLatin1(DigitAt(number, i));
    }
    // The stored point stands before the first digit and the shown one after it, hence one less.
    // Zero has no first digit and shows exponent 0.
    const int exponent = number.Digits.empty() ? 0 : number.Exponent - 1;
    return text + u'E' + ExponentText(exponent, exponentDigits, alwaysSigned);
}

QString IntegerPart(const TDecimal& number, bool grouped)
{
    if (number.Exponent <= 0)
        return QStringLiteral("0");
    QString text;
    for (int i = 0; i < number.Exponent; ++i) {
        // A separator goes where the digits still to come form whole groups of three: with
        // Exponent 7 that is before positions 1 and 4, giving "1,234,567".
        if (grouped && i > 0 && (number.Exponent - i) % 3 == 0)
            text += ThousandSeparator;
        text += QChar::fromLatin1(DigitAt(number, i));
    }
    return text;
}

// Expects a number already rounded to the wanted decimals, as further digits are just left out.
// For 0.05 (Exponent -1) the decimals are read from positions -1 and 0, which gives "05".
QString Fixed(const TDecimal& number, int decimals, bool grouped)
{
    QString text = Sign(number) + IntegerPart(number, grouped);
    if (decimals > 0) {
        text += DecimalSeparator;
        for (int i = 0; i < decimals; ++i)
            text += QChar::fromLatin1(DigitAt(number, number.Exponent + i));
    }
    return text;
}

QString General(TDecimal number, int precision, int exponentDigits)
{
    RoundToDigits(number, precision);
    if (number.Digits.empty())
        return QStringLiteral("0");
    const int count = static_cast<int>(number.Digits.size());
    // Tested after the rounding, which can raise the exponent: 999.9 at precision 3 becomes "1"
    // with Exponent 4 and shows as "1E3" when exponentDigits is 0.
    if (number.Exponent > precision || number.Exponent < -3)
        return Scientific(number, count, exponentDigits, false);
    // Only the digits left after the point count: "12345" with Exponent 4 has one decimal, while
    // 1200, held as "12", has none.
    const int decimals = std::max(0, count - number.Exponent);
    return Fixed(number, decimals, false);
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    // These cases must come before ToDecimal, which can take apart only the text of a finite
    // number.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    precision = std::clamp(precision, 1, MaxPrecision);
    TDecimal number = ToDecimal(value);
    switch (format) {
    case ffGeneral:
        return General(number, precision, std::clamp(digits, 0, 4));
    case ffExponent:
        RoundToDigits(number, precision);
        return Scientific(number, precision, std::clamp(digits, 0, 4), true);
    case ffFixed:
    case ffNumber: {
        digits = std::clamp(digits, 0, MaxPrecision);
        // The digits to keep are those of the integer part plus the decimals, within precision:
        // 123.456 with two decimals keeps 3 + 2 = 5 and gives 123.46.
        RoundToDigits(number, std::min(precision, number.Exponent + digits));
        // Starts again from value because number is already rounded for the fixed layout. 12345 at
        // precision 3 comes out as "1.23E+004".
        if (number.Exponent > precision)
            return FloatToStrF(value, ffExponent, precision, 3);
        return Fixed(number, digits, format == ffNumber);
    }
    }
    return QString();
}

namespace {

// Serves a single Format call. It refers to the format text and the arguments without copying
// them, so it must not outlive that call.
class TFormatter {
public:
    TFormatter(const QString& formatText, std::initializer_list<TFormatArg> args)
        : FFormat(formatText), FArgs(args.begin(), args.size())
    {
    }

    QString Run()
    {
        while (FPos < FFormat.size()) {
            const QChar c = FFormat[FPos++];
            if (c != u'%')
                FResult += c;
            else if (Peek() == u'%')
                FResult += FFormat[FPos++];
            else
                Specifier();
        }
        return FResult;
    }

private:
    struct TDirective {
        bool LeftJustify = false;
        int Width = 0;
        int Precision = -1; // none given
    };

    [[noreturn]] void Fail() const
    {
        throw EConvertError(QStringLiteral("書式 '%1' は無効、または引数と互換性がありません").arg(FFormat));
    }

    // At the end of the text this gives a null character, which matches no digit or mark, so the
    // parsing steps need no end check of their own.
    QChar Peek() const { return FPos < FFormat.size() ? FFormat[FPos] : QChar(); }
    static bool IsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

    const TFormatArg& NextArg()
    {
        // The lower bound matters because an index given as "*" can be negative.
        if (FNextArg < 0 || FNextArg >= static_cast<int>(FArgs.size()))
            Fail();
        return FArgs[FNextArg++];
    }

    // Reads a decimal number or "*" (the next argument, an integer); false when neither is there.
    bool ReadNumber(int& value)
    {
        if (Peek() == u'*') {
            ++FPos;
            const TFormatArg& arg = NextArg();
            // A 64-bit argument is refused even if its value would fit. Negative values pass, and
            // Specifier decides what they mean.
            if (arg.Kind() != TFormatArg::TKind::Int32)
                Fail();
            value = static_cast<int>(arg.Int());
            if (value > MaxFieldSize)
                Fail();
            return true;
        }
        if (!IsAsciiDigit(Peek()))
            return false;
        value = 0;
        while (IsAsciiDigit(Peek())) {
            value = value * 10 + (FFormat[FPos++].unicode() - u'0');
            // Checked after each digit, so a long run of digits stops well before int could
            // overflow.
            if (value > MaxFieldSize)
                Fail();
        }
        return true;
    }

    void Specifier()
    {
        TDirective directive;
        int number = 0;
        // This number may be an index or the width; only a ":" after it tells. In "%1:-8.3f" it is
        // index 1, and the width 8 is read after the "-"; in "%8d" it is already the width.
        bool haveNumber = ReadNumber(number);
        if (haveNumber && Peek() == u':') {
            ++FPos;
            // Indexes count from 0, and later specifiers carry on from here: "%1:s %s" takes
            // arguments 1 and 2.
            FNextArg = number;
            haveNumber = false;
        }
        if (!haveNumber) {
            if (Peek() == u'-') {
                ++FPos;
                directive.LeftJustify = true;
            }
            haveNumber = ReadNumber(number);
        }
        if (haveNumber)
            directive.Width = std::max(number, 0);
        if (Peek() == u'.') {
            ++FPos;
            // A point without a number means precision 0, unlike no point at all: "%.0f" and "%.f"
            // show no decimals, "%f" shows two. A negative "*" counts as not given.
            int precision = 0;
            ReadNumber(precision);
            directive.Precision = precision < 0 ? -1 : precision;
        }
        if (FPos >= FFormat.size())
            Fail();
        const char16_t type = FFormat[FPos++].toLower().unicode();
        QString text = Convert(type, directive);
        // The width is a minimum; longer text is kept whole.
        if (text.size() < directive.Width) {
            const QString padding(directive.Width - text.size(), u' ');
            text = directive.LeftJustify ? text + padding : padding + text;
        }
        FResult += text;
    }

    static bool IsInteger(const TFormatArg& arg)
    {
        return arg.Kind() == TFormatArg::TKind::Int32 || arg.Kind() == TFormatArg::TKind::Int64
            || arg.Kind() == TFormatArg::TKind::UInt64;
    }

    // The argument's bits as the unsigned integer of its width.
    static uint64_t UnsignedBits(const TFormatArg& arg)
    {
        switch (arg.Kind()) {
        case TFormatArg::TKind::Int32:
            // The 32-bit cast cuts off the sign extension, so an int of -1 gives "FFFFFFFF" with
            // "%x" and not sixteen digits.
            return static_cast<uint32_t>(arg.Int());
        case TFormatArg::TKind::Int64:
            return static_cast<uint64_t>(arg.Int());
        default:
            return arg.UInt();
        }
    }

    static QString ZeroPadded(QString digits, int precision)
    {
        return precision > digits.size() ? digits.rightJustified(precision, u'0') : digits;
    }

    QString Convert(char16_t type, const TDirective& directive)
    {
        switch (type) {
        case u'd': {
            const TFormatArg& arg = NextArg();
            if (!IsInteger(arg))
                Fail();
            // The kind is tested first because a UInt64 argument keeps its value in UInt(), while
            // its Int() is 0.
            const bool negative = arg.Kind() != TFormatArg::TKind::UInt64 && arg.Int() < 0;
            // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose
            // magnitude does not fit int64_t.
            const uint64_t magnitude = arg.Kind() == TFormatArg::TKind::UInt64
                ? arg.UInt()
                : (negative ? 0 - static_cast<uint64_t>(arg.Int()) : static_cast<uint64_t>(arg.Int()));
            // The sign is added after the padding and does not count towards the precision: "%.5d"
            // of -42 gives "-00042".
            const QString digits = ZeroPadded(QString::number(magnitude), directive.Precision);
            return negative ? u'-' + digits : digits;
        }
        case u'u':
        case u'x': {
            const TFormatArg& arg = NextArg();
            if (!IsInteger(arg))
                Fail();
            const uint64_t bits = UnsignedBits(arg);
            return ZeroPadded(type == u'u' ? QString::number(bits) : QString::number(bits, 16).toUpper(),
                              directive.Precision);
        }
        case u'e':
        case u'f':
        case u'g':
        case u'n': {
            const TFormatArg& arg = NextArg();
            if (arg.Kind() != TFormatArg::TKind::Float)
                Fail();
            return FloatText(type, arg.Float(), directive.Precision);
        }
        case u's': {
            const TFormatArg& arg = NextArg();
            if (arg.Kind() != TFormatArg::TKind::String)
                Fail();
            return Truncated(arg.String(), directive.Precision);
        }
        default:
            Fail();
        }
    }

    // For e and g the precision means significant digits, 15 if none is given. For f and n it
    // means decimals, 2 if none is given, and the significant digits are left at their maximum.
    static QString FloatText(char16_t type, double value, int precision)
    {
        switch (type) {
        case u'e':
            return FloatToStrF(value, ffExponent, precision < 0 ? 15 : precision, 3);
        case u'g':
            return FloatToStrF(value, ffGeneral, precision < 0 ? 15 : precision, 3);
        case u'f':
            return FloatToStrF(value, ffFixed, MaxPrecision, precision < 0 ? 2 : precision);
        default:
            return FloatToStrF(value, ffNumber, MaxPrecision, precision < 0 ? 2 : precision);
        }
    }

    // At most MaxLength characters of Text; a surrogate pair is never cut in two.
    static QString Truncated(const QString& text, int maxLength)
    {
        if (maxLength < 0 || text.size() <= maxLength)
            return text;
        qsizetype length = maxLength;
        // Dropping the half pair leaves the text one unit shorter than maxLength.
        if (length > 0 && text[length - 1].isHighSurrogate())
            --length;
        return text.left(length);
    }

    const QString& FFormat;
    std::span<const TFormatArg> FArgs;
    qsizetype FPos = 0;
    int FNextArg = 0;
    QString FResult;
};

} // namespace

QString Format(const QString& formatText, std::initializer_list<TFormatArg> args)
{
    return TFormatter(formatText, args).Run();
}

} // namespace vcl

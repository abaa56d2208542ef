#pragma once
// Formatting of values into text as the class library does it: Format with its
// argument list and the floating-point conversion FloatToStrF. The decimal
// separator is '.' and the thousands separator ','.

#include <QChar>
#include <QString>

#include <cstdint>
#include <initializer_list>

namespace vcl {

// One argument of Format. It keeps the kind the caller passed, because the
// conversions accept only their own kinds (%d an integer, %f a floating-point
// value, %s a text) and a 32-bit integer shows in hexadecimal in 32 bits.
class TFormatArg {
public:
    enum class TKind { Int32, Int64, UInt64, Float, String };

    TFormatArg(int value) : FKind(TKind::Int32), FInt(value) {}
    TFormatArg(unsigned value) : FKind(TKind::Int64), FInt(value) {}
    TFormatArg(long value) : FKind(TKind::Int64), FInt(value) {}
    TFormatArg(long long value) : FKind(TKind::Int64), FInt(value) {}
    TFormatArg(unsigned long value) : FKind(TKind::UInt64), FUInt(value) {}
    TFormatArg(unsigned long long value) : FKind(TKind::UInt64), FUInt(value) {}
    TFormatArg(double value) : FKind(TKind::Float), FFloat(value) {}
    TFormatArg(const QString& value) : FKind(TKind::String), FString(value) {}
    // A text in UTF-8, as the program's literals are.
    TFormatArg(const char* value) : FKind(TKind::String), FString(QString::fromUtf8(value)) {}
    TFormatArg(QChar value) : FKind(TKind::String), FString(value) {}
    TFormatArg(char value) : FKind(TKind::String), FString(QChar::fromLatin1(value)) {}
    // A Boolean or a pointer is no argument of Format.
    TFormatArg(bool) = delete;

    TKind Kind() const { return FKind; }
    int64_t Int() const { return FInt; }
    uint64_t UInt() const { return FUInt; }
    double Float() const { return FFloat; }
    const QString& String() const { return FString; }

private:
    TKind FKind;
    int64_t FInt = 0;
    uint64_t FUInt = 0;
    double FFloat = 0;
    QString FString;
};

// Formats Args into FormatText. A specifier is
//   % [index ":"] ["-"] [width] ["." precision] type
// with type one of d u x e f g n s (in either case) and "%%" for a percent sign;
// index, width and precision may be "*", which takes the next argument (an integer).
// A malformed specifier, a missing argument or an argument of the wrong kind raises
// EConvertError "書式 '<FormatText>' は無効、または引数と互換性がありません".
QString Format(const QString& formatText, std::initializer_list<TFormatArg> args);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// Converts Value by the class library's rules:
// ffGeneral  the shorter of fixed and scientific with Precision significant digits, trailing
//            zeros removed; scientific when the integer part has more than Precision digits or
//            the value is below 0.0001; the exponent has at least Digits digits and a sign only
//            when negative ("1.5E20", "1E-5").
// ffExponent "-d.ddd...E+ddd" with Precision digits in all and at least Digits exponent digits.
// ffFixed    "-ddd.ddd" with Digits decimals (scientific when the integer part has more than
//            Precision digits).
// ffNumber   as ffFixed, with thousands separators.
// Precision is limited to 1..18, Digits to 0..4 (ffGeneral, ffExponent) or 0..18; digits are
// rounded half away from zero; not-a-number gives "NAN", infinities "INF" and "-INF".
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits);

} // namespace vcl

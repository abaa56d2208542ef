/*
 * Checks Format, which fills % specifiers from a list of typed arguments, and the number formatter
 * FloatToStrF. Rows of format, arguments and expected text go through ExpectFormats, grouped by
 * kind of conversion. Arguments that don't fit and malformed specifiers must raise EConvertError,
 * whose message is checked separately. Arguments keep their C++ type, and several results depend
 * on it, such as the number of digits of a negative value in hexadecimal.
 */
#include "platform/core/Exceptions.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace vcl;

namespace {

// An initializer_list does not own its elements, so a row may be used only while the braced table
// it was written in is alive. Don't store rows beyond that.
struct TFormatCase {
    const char* format;
    std::initializer_list<TFormatArg> args;
    const char* expected;
};

// The format is printed on failure, since the line reported is the one in this helper and not the
// failing row.
void ExpectFormats(std::initializer_list<TFormatCase> cases)
{
    for (const TFormatCase& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

} // namespace

TEST(Format, IntegersWithWidthPrecisionAndSign)
{
    // Precision is the least number of digits and does not count the sign: -5 with .3 gives -005,
    // and width 6 then adds two blanks. %u reads a negative number as unsigned in its own size, so
    // int -1 becomes 4294967295 and int64_t -1 the 64-bit maximum.
    ExpectFormats({
        {"%d", {42}, "42"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.3d", {7}, "007"},
        {"%.3d", {-5}, "-005"},
        {"%6.3d", {-5}, "  -005"},
        {"%d", {INT_MIN}, "-2147483648"},
        {"%d", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        {"%d", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        {"%u", {-1}, "4294967295"},
        {"%u", {int64_t(-1)}, "18446744073709551615"},
        {"%D", {3}, "3"},
        {"%dx%d", {4, 2}, "4x2"},
    });
}

TEST(Format, HexIsUpperCaseInTheArgumentsWidth)
{
    // A negative value shows as many digits as its type holds, 8 for int and 16 for int64_t.
    // Precision adds zeros but never cuts digits, so 0x1234 with .2 stays 1234.
    ExpectFormats({
        {"%x", {255}, "FF"},
        {"%.8x", {255}, "000000FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
        {"%x", {0xFFFFFFFFu}, "FFFFFFFF"},
        {"%X", {0xABCDEF}, "ABCDEF"},
        {"%.2x", {0x1234}, "1234"},
    });
}

TEST(Format, StringsIndexesAndStars)
{
    // An index also moves the position for the specifiers that follow: in "%1:s %0:s %s" the last
    // one continues after 0 and takes argument 1, giving "b a b". A star uses up an argument as
    // width, precision or index; "%*:s" reads 2 and then prints argument 2, "b". For strings,
    // precision cuts while width only pads.
    ExpectFormats({
        {"%s:[%s]", {"A4", QStringLiteral("ID1")}, "A4:[ID1]"},
        {"「%s」は見つかりませんでした", {QStringLiteral("ラベル")}, "「ラベル」は見つかりませんでした"},
        {"%.2s", {"abc"}, "ab"},
        {"%.0s|", {"abc"}, "|"},
        {"%5s", {"abc"}, "  abc"},
        {"%-5s|", {"abc"}, "abc  |"},
        {"%2s", {"abcd"}, "abcd"},
        {"%s%s", {QChar(u'日'), 'x'}, "日x"},
        {"%1:s %0:s %s", {"a", "b", "c"}, "b a b"},
        {"%2:s%0:s%s", {"a", "b", "c"}, "cab"},
        {"%*d|", {5, 42}, "   42|"},
        {"%-*.*d|", {6, 3, 7}, "007   |"},
        {"%*:s", {2, "a", "b"}, "b"},
        {"100%% %s", {"x"}, "100% x"},
        {"", {}, ""},
    });
}

TEST(Format, FloatingPointConversions)
{
    // Ties are judged on the stored double: 0.25 is exact and goes up to 0.3, while 1.005 is
    // stored slightly low and gives 1.00. Rounding can change the form: 9999 to 3 digits becomes
    // 1E004, and -9.99 to 2 digits carries into the exponent as -1.0E+001. A result that rounds to
    // zero loses its minus sign. For %e the precision counts all digits, not only decimals.
    ExpectFormats({
        // %g: 15 significant digits, the shorter of fixed and scientific
        {"%g x %gmm", {12.7, 5.5}, "12.7 x 5.5mm"},
        {"%g", {0.1 + 0.2}, "0.3"},
        {"%g", {100.0}, "100"},
        {"%g", {-2.5}, "-2.5"},
        {"%g", {0.0}, "0"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {0.00001}, "1E-005"},
        {"%g", {1e20}, "1E020"},
        {"%g", {123456789012345678.0}, "1.23456789012346E017"},
        {"%g", {999999999999999.0}, "999999999999999"},
        {"%.3g", {3.14159}, "3.14"},
        {"%.3g", {9999.0}, "1E004"},
        // %f and %n: 2 decimals unless told, rounded half away from zero
        {"%f", {3.14159}, "3.14"},
        {"%f", {0.0}, "0.00"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.1f", {0.25}, "0.3"},
        {"%3.1f", {1.25}, "1.3"},
        {"%.2f", {1.005}, "1.00"}, // the double lies just below 1.005
        {"%.1f", {-0.04}, "0.0"},
        {"%.2f", {0.005}, "0.01"},
        {"%8.2f|", {-1.5}, "   -1.50|"},
        {"%-8.1f|", {99.95}, "100.0   |"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%n", {-1234.5}, "-1,234.50"},
        {"%.0n", {999.5}, "1,000"},
        {"%n", {12.0}, "12.00"},
        // %e: 15 digits in all, signed exponent of at least 3 digits
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {0.000123456}, "1.23E-004"},
        {"%.2e", {-9.99}, "-1.0E+001"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%.4e", {1e300}, "1.000E+300"},
        // not numbers
        {"%g %f %e", {std::nan(""), INFINITY, -INFINITY}, "NAN INF -INF"},
    });
}

TEST(Format, WrongArgumentsAndBrokenSpecifiersRaiseConvertError)
{
    // The expected column is not used here. Integers and floating-point values are not converted
    // into each other, so "%f" refuses 1 just as "%d" refuses 1.5. The last three rows show that
    // oversized widths and precisions are refused, also when the width comes from a star argument,
    // instead of building a huge string.
    const TFormatCase cases[] = {
        {"%d", {1.5}, ""},
        {"%x", {"a"}, ""},
        {"%f", {1}, ""},
        {"%g", {QChar(u'x')}, ""},
        {"%s", {1}, ""},
        {"%s", {2.0}, ""},
        {"%d", {}, ""},
        {"%d %d", {1}, ""},
        {"%2:s", {"a"}, ""},
        {"%q", {1}, ""},
        {"%m", {1.0}, ""},
        {"abc%", {}, ""},
        {"%5", {1}, ""},
        {"%*d", {"5", 1}, ""},
        {"%*d", {2.0, 1}, ""},
        {"%99999999d", {1}, ""},
        {"%.99999999s", {"a"}, ""},
        {"%*s", {2000000000, "a"}, ""},
    };
    for (const TFormatCase& c : cases)
        EXPECT_THROW(Format(QString::fromUtf8(c.format), c.args), EConvertError) << c.format;
}

TEST(Format, ConvertErrorNamesTheFormat)
{
    try {
        // The message quotes the whole format, including the text around the specifier, and not
        // the argument that failed.
        Format(QStringLiteral("幅 %d mm"), {QStringLiteral("x")});
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("書式 '幅 %d mm' は無効、または引数と互換性がありません"));
    }
}

TEST(Format, FloatToStrFFormats)
{
    // The meaning of digits depends on the format: decimals for ffFixed and ffNumber, the least
    // number of exponent digits for ffGeneral and ffExponent. So 1e-5 gives E-5 with 0 and E-05
    // with 2. Precision limits the significant digits; 1e25 needs 26 before the point but may have
    // only 15, so ffFixed switches to scientific form.
    const struct {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* expected;
    } cases[] = {
        {1.5e20, ffGeneral, 15, 0, "1.5E20"},
        {1e-5, ffGeneral, 15, 0, "1E-5"},
        {1e-5, ffGeneral, 15, 2, "1E-05"},
        {123.456, ffGeneral, 4, 0, "123.5"},
        {123.456, ffExponent, 6, 2, "1.23456E+02"},
        {0.00123, ffExponent, 3, 0, "1.23E-3"},
        {1234567.125, ffFixed, 18, 2, "1234567.13"},
        {1234567.0, ffNumber, 18, 0, "1,234,567"},
        {123.0, ffNumber, 18, 1, "123.0"},
        {1e25, ffFixed, 15, 2, "1.00000000000000E+025"},
        {-0.0, ffFixed, 15, 1, "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromUtf8(c.expected)) << c.expected;
}

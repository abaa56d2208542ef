/*
 * Checks the string helpers: numbers to and from text, case and trimming, quoting, file name parts
 * and Japanese comparison. Most tests run a table of inputs and print the input on failure. The
 * parsers come in pairs, one that throws EConvertError and one that returns a fallback, and both
 * are run on the same rows so that they accept the same text. Only the last test changes
 * process-wide state, the default locale, and it puts this back at the end.
 */
#include "platform/core/Exceptions.h"
#include "platform/text/StrUtil.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace vcl;

TEST(StrUtil, IntToStrAndIntToHex)
{
    EXPECT_EQ(IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(IntToStr(-123), QStringLiteral("-123"));
    EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(IntToStr(4000000000u), QStringLiteral("4000000000"));

    EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
    EXPECT_EQ(IntToHex(0x1A2B, 2), QStringLiteral("1A2B"));
    EXPECT_EQ(IntToHex(0, 0), QStringLiteral("0"));
    // The second argument is only a minimum, so -1 still shows all 8 digits of an int, and a
    // 64-bit -1 shows 16.
    EXPECT_EQ(IntToHex(-1, 1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(IntToHex(int64_t(-1), 1), QStringLiteral("FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(IntToHex(uint16_t(0xBEEF), 8), QStringLiteral("0000BEEF"));
}

TEST(StrUtil, StrToIntAcceptsDecimalAndHexadecimal)
{
    // Hexadecimal text is taken as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 the smallest
    // int. That value is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    const struct { const char* text; int value; } cases[] = {
        {"123", 123}, {"-123", -123}, {"+7", 7}, {"  42", 42}, {"007", 7},
        {"$FF", 255}, {"0x1f", 31}, {"0X10", 16}, {"-$10", -16},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1}, {"$80000000", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
        // The fallback 99 is not the value of any row, so getting it back would reveal a rejected
        // text.
        EXPECT_EQ(StrToIntDef(QString::fromUtf8(c.text), 99), c.value) << c.text;
    }
}

TEST(StrUtil, StrToIntRejectsEverythingElse)
{
    // Blanks are accepted before a number but not after it, so "42 " fails. The decimal rows lie
    // one beyond each end of int, and $100000000 needs 33 bits. Full-width digits don't count as
    // digits.
    const char* const cases[] = {
        "", " ", "-", "12a", "42 ", "1.5", "--1", "$", "0x", "2147483648", "-2147483649", "$100000000", "１２", "1,000",
    };
    for (const char* text : cases) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(StrToIntDef(s, 99), 99) << text;
        try {
            StrToInt(s);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' は整数値ではありません").arg(s));
        }
    }
}

TEST(StrUtil, StrToFloat)
{
    // Unlike StrToInt, blanks are allowed on both sides here. A value too small for a double
    // becomes 0, but one too large, such as 1e999 in the next table, is an error.
    const struct { const char* text; double value; } cases[] = {
        {"1.5", 1.5}, {"-0.25", -0.25}, {" 3 ", 3}, {"1e3", 1000}, {"1E-2", 0.01}, {".5", 0.5},
        {"5.", 5}, {"+2.5e+2", 250}, {"0.1", 0.1}, {"1e-999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
        EXPECT_EQ(StrToFloatDef(QString::fromUtf8(c.text), 99), c.value) << c.text;
    }
    const char* const bad[] = {"", " ", ".", "e5", "1e", "1e+", "1,5", "1.2.3", "abc", "1e999", "nan", "inf", "$10", "- 1"};
    for (const char* text : bad) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(StrToFloatDef(s, 99), 99) << text;
        try {
            StrToFloat(s);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' は正しい浮動小数点数値ではありません").arg(s));
        }
    }
}

TEST(StrUtil, FloatToStrHas15SignificantDigits)
{
    // Rounding to 15 digits hides the binary error of 0.1 + 0.2. A whole part of 15 digits is
    // still written out, while 1e15 has 16 and switches to an exponent. On the small side 0.0001
    // stays fixed and 0.00004 does not.
    const struct { double value; const char* text; } cases[] = {
        {0.1, "0.1"}, {0.1 + 0.2, "0.3"}, {100, "100"}, {-2.5, "-2.5"}, {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"}, {1234567890.123456789, "1234567890.12346"},
        {1234567890123456.123, "1.23456789012346E15"}, {1e100, "1E100"}, {1.5e20, "1.5E20"},
        {999999999999999, "999999999999999"}, {1e15, "1E15"},
        {0.0001, "0.0001"}, {0.0000442615029219009, "4.42615029219009E-5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(StrUtil, CaseRoutinesTouchAsciiOnly)
{
    EXPECT_TRUE(SameText(u"Label.VXF", u"label.vxf"));
    EXPECT_FALSE(SameText(u"äbc", u"Äbc"));
    EXPECT_FALSE(SameText(u"abc", u"abcd"));
    EXPECT_EQ(CompareText(u"abc", u"ABC"), 0);
    // By character code "a" (97) comes after "B" (66), so this holds only if case is removed
    // before the order is decided.
    EXPECT_LT(CompareText(u"a", u"B"), 0);
    EXPECT_GT(CompareText(u"b", u"A"), 0);
    EXPECT_GT(CompareText(u"abc", u"AB"), 0);
    EXPECT_LT(CompareText(u"", u"a"), 0);
    EXPECT_EQ(UpperCase(u"abcäzｚ"), QStringLiteral("ABCäZｚ"));
    EXPECT_EQ(LowerCase(u"ABCÄZＺ"), QStringLiteral("abcÄzＺ"));
    // Unlike UpperCase above, this one also changes accented and full-width letters.
    EXPECT_EQ(AnsiUpperCase(u"abcäｚ日"), QStringLiteral("ABCÄＺ日"));
}

TEST(StrUtil, TrimRemovesBlanksAndControlCharacters)
{
    // Everything up to and including the space character is cut from both ends, while the blank
    // inside "a b" stays. The ideographic space has a higher code and is therefore kept.
    const QString text = QStringLiteral(" \t\x01 a b\r\n\x1f ");
    EXPECT_EQ(Trim(text), QStringLiteral("a b"));
    EXPECT_EQ(TrimLeft(text), QStringLiteral("a b\r\n\x1f "));
    EXPECT_EQ(TrimRight(text), QStringLiteral(" \t\x01 a b"));
    EXPECT_EQ(Trim(u"　全角　"), QStringLiteral("　全角　")); // the ideographic space stays
    EXPECT_EQ(Trim(u"  "), QString());
}

TEST(StrUtil, Quoting)
{
    EXPECT_EQ(QuotedStr(u"it's"), QStringLiteral("'it''s'"));
    EXPECT_EQ(QuotedStr(u""), QStringLiteral("''"));
    EXPECT_EQ(AnsiQuotedStr(u"a\"b", u'"'), QStringLiteral("\"a\"\"b\""));

    // The position is both input and output: it starts at the opening quote and ends just past the
    // closing one. In "'it''s' rest" the doubled quote counts as two characters, so the end is 7.
    // Without a quote at the start, nothing is read and the position stays. A missing closing
    // quote takes the rest of the text, and a start at the end of the text is allowed.
    const struct { const char* text; qsizetype start; const char* result; qsizetype end; } cases[] = {
        {"'it''s' rest", 0, "it's", 7},
        {"x'a'y", 1, "a", 4},
        {"'abc", 0, "abc", 4},
        {"''", 0, "", 2},
        {"x'a'", 0, "", 0},
        {"'a'", 3, "", 3},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        qsizetype position = c.start;
        EXPECT_EQ(AnsiExtractQuotedStr(text, position, u'\''), QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(position, c.end) << c.text;
    }
    // What AnsiQuotedStr writes, AnsiExtractQuotedStr reads back.
    const QString original = QStringLiteral("say \"hi\"");
    qsizetype position = 0;
    EXPECT_EQ(AnsiExtractQuotedStr(AnsiQuotedStr(original, u'"'), position, u'"'), original);
}

TEST(StrUtil, FileNameParts)
{
    // Both slashes separate folders. The path part keeps its last separator, so path plus name
    // gives back the input; the folder part drops it, except for a root such as "C:\" or a doubled
    // separator. A dot counts as an extension only in the last part, so "dir/a.b/c" has none,
    // while ".bashrc" is all extension.
    const struct { const char* path; const char* name; const char* filePath; const char* dir; const char* ext; } cases[] = {
        {"C:\\dir\\sub\\file.txt", "file.txt", "C:\\dir\\sub\\", "C:\\dir\\sub", ".txt"},
        {"\\Data\\Template\\a.vxt", "a.vxt", "\\Data\\Template\\", "\\Data\\Template", ".vxt"},
        {"/home/u/pic.jpeg", "pic.jpeg", "/home/u/", "/home/u", ".jpeg"},
        {"dir/a.b/c", "c", "dir/a.b/", "dir/a.b", ""},
        {"a.tar.gz", "a.tar.gz", "", "", ".gz"},
        {"file.", "file.", "", "", "."},
        {".bashrc", ".bashrc", "", "", ".bashrc"},
        {"a\\", "", "a\\", "a", ""},
        {"C:\\x", "x", "C:\\", "C:\\", ""},
        {"\\x", "x", "\\", "\\", ""},
        {"a\\\\b", "b", "a\\\\", "a\\\\", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(ExtractFileName(path), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ExtractFilePath(path), QString::fromUtf8(c.filePath)) << c.path;
        EXPECT_EQ(ExtractFileDir(path), QString::fromUtf8(c.dir)) << c.path;
        EXPECT_EQ(ExtractFileExt(path), QString::fromUtf8(c.ext)) << c.path;
    }
    EXPECT_EQ(ChangeFileExt(u"a\\b.txt", u".bak"), QStringLiteral("a\\b.bak"));
    // The dot belongs to the folder, so the new extension is added to "c" and nothing is cut off.
    EXPECT_EQ(ChangeFileExt(u"a.b\\c", u".x"), QStringLiteral("a.b\\c.x"));
    EXPECT_EQ(ChangeFileExt(u"f.txt", u""), QStringLiteral("f"));
}

TEST(StrUtil, AnsiCompareStrIsCaseSensitiveAndJapaneseWhateverTheLocale)
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be
    // restored. The checks below use EXPECT and not ASSERT, because an early return would leave
    // the C locale set for later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Digits compare one by one and not as numbers, so "Track 10" comes before "Track 2".
    const Case cases[] = {
        {"abc", "abd", -1}, {"b", "a", 1},        {"same", "same", 0}, {"Track 10", "Track 2", -1},
        {"あ", "い", -1},   {"かな", "あいう", 1}, {"日本", "日本", 0},
    };
    for (const Case& c : cases) {
        const int result = vcl::AnsiCompareStr(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the result is compared, since its size carries no meaning.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
    }
    EXPECT_NE(vcl::AnsiCompareStr(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    QLocale::setDefault(previous);
}

/*
 * Checks JAN codes of 8 and 13 digits from their arithmetic to the printed symbol. The check-digit
 * functions are held against a separate calculation and against tables of malformed input. The
 * drawing tests paint on a page and probe single pixels at module edges, which they compute by the
 * same kind of proportional division over the whole symbol width, quiet zones included. The last
 * test hands the page image to an external reader, where one is installed, and compares the text
 * it returns.
 */
#include "document/text/TestJANObjects.h"

#include "document/text/UJANCode.h"

#include "support/ApplicationFixture.h"

#include "platform/graphics/Font.h"
#include "platform/text/MathUtil.h"

#include <gtest/gtest.h>

namespace {

using JANCodeTest = ApplicationFixture;

// The standard's check digit: the data digits weighted 3, 1, 3, ... from the right,
// and the digit that brings the sum to a multiple of 10.
int StandardCheckDigit(const QString& data)
{
    // For "9638507" the weighted digits from the right are 21, 0, 15, 8, 9, 6 and 27, together 86,
    // so the check digit is 4.
    int sum = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        sum += (data[data.size() - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    // The outer remainder turns 10 into 0 when the sum is already a multiple of 10.
    return (10 - sum % 10) % 10;
}

TEST_F(JANCodeTest, RealCodesCarryTheStandardCheckDigit)
{
    for (const char* text : {"4006381333931", "9780306406157", "5901234123457", "4902102072618", "96385074",
                             "73513537", "40170725", "49123456"}) {
        const QString code = QString::fromLatin1(text);
        const QString data = code.left(code.size() - 1);
        const int last = code.back().unicode() - u'0';
        // This tests the table itself: a mistyped code stops here instead of blaming the functions
        // under test.
        ASSERT_EQ(StandardCheckDigit(data), last) << text;
        // The function takes a code with or without its last digit. The length tells which it is,
        // and a check digit that is present does not enter the sum.
        EXPECT_EQ(JANCheckDigit(code), last) << text;
        EXPECT_EQ(JANCheckDigit(data), last) << text;
        EXPECT_TRUE(IsValidJANCode(code)) << text;
        EXPECT_EQ(CompleteJANCode(data), code) << text;
        EXPECT_EQ(CompleteJANCode(code), code) << text;
        // A wrong check digit is replaced.
        QString wrong = code;
        // Adding 1 modulo 10 gives another digit even for 9, so the code is wrong by value and not
        // by form.
        wrong.back() = QChar(u'0' + (last + 1) % 10);
        EXPECT_FALSE(IsValidJANCode(wrong)) << text;
        EXPECT_EQ(CompleteJANCode(wrong), code) << text;
    }
}

TEST_F(JANCodeTest, OtherLengthsAndNonDigitsAreNoCodes)
{
    struct Case {
        const char* code;
        int checkDigit;
        const char* completed;
    };
    // A check digit of -1 means that none can be computed, and an empty completion that the text
    // is refused. What matters is where a bad character stands: in "9638507A" it takes the place
    // of the check digit, so the seven digits before it still give 4, while in "49012345678A4" it
    // is among the data and gives -1.
    const Case cases[] = {
        {"", -1, ""},
        {"123456", -1, ""},
        {"123456789", -1, ""},
        {"1234567890", -1, ""},
        {"12345678901", -1, ""},
        {"490123456789", 4, "4901234567894"},
        // Codes longer than 13 are checked over their first 12 digits but never complete.
        {"49012345678941", 4, ""},
        {"4912345", 6, "49123456"},
        {"49012345678A4", -1, ""},
        {"4901234 67894", -1, ""},
        {"9638507A", 4, ""},
        {"-9638507", -1, ""},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(JANCheckDigit(code), c.checkDigit) << c.code;
        EXPECT_EQ(CompleteJANCode(code), QString::fromLatin1(c.completed)) << c.code;
        // This holds for the completable texts too: "4912345" has a check digit of 6 but is not
        // yet a code.
        EXPECT_FALSE(IsValidJANCode(code)) << c.code;
    }
    // Full-width digits are no digits either.
    EXPECT_FALSE(IsValidJANCode(QStringLiteral("４９１２３４５６")));
    EXPECT_EQ(CompleteJANCode(QStringLiteral("４９１２３４５")), QString());
}

TEST_F(JANCodeTest, ModulesDivideTheRectangleFromTheStartGuardOn)
{
    // EAN-8 "96385074": start guard 101, then "9" in the L code 0001011.
    struct Case {
        bool frame;
        vcl::TRect modules;
    };
    // With a frame the modules lose 10 units on every side, so the same rectangle leaves them a
    // width of 790 instead of 810.
    for (const Case& c : {Case{false, {100, 50, 910, 250}}, Case{true, {110, 60, 900, 240}}}) {
        TJANPage page(1000, 300);
        DrawJANCode(page.Canvas(), QStringLiteral("96385074"), vcl::TRect{100, 50, 910, 250}, c.frame, false, 0);
        const int width = c.modules.Right - c.modules.Left;
        // An EAN-8 symbol has 67 modules and a quiet zone of 7 on either side, 81 in all. Each
        // edge is divided from the full width, so rounding does not add up: at a width of 790
        // module 7 starts at 68 and module 8 at 78.
        const auto left = [&](int module) { return c.modules.Left + vcl::MulDiv(module, width, 81); };
        const int y = 150;
        // Modules 7 and 9 are the start guard, 13, 15 and 16 the dark ones of the first digit, and
        // 71 and 73 the end guard. The first and the last pixel of each are probed to catch a bar
        // that is too narrow or shifted.
        for (int module : {7, 9, 13, 15, 16, 71, 73})
            EXPECT_TRUE(page.IsDark(left(module), y) && page.IsDark(left(module + 1) - 1, y))
                << c.frame << " module " << module;
        // Modules 6 and 74 are the quiet-zone neighbours of the guards, and 0 and 80 the outermost
        // ones.
        for (int module : {0, 6, 8, 10, 12, 14, 72, 74, 80})
            EXPECT_FALSE(page.IsDark(left(module), y) || page.IsDark(left(module + 1) - 1, y))
                << c.frame << " module " << module;
        // Without digits the bars reach the bottom of the modules' rectangle.
        EXPECT_TRUE(page.IsDark(left(7), c.modules.Bottom - 1)) << c.frame;
        EXPECT_TRUE(page.IsDark(left(7), c.modules.Top)) << c.frame;
        // The frame is drawn round the whole rectangle.
        EXPECT_EQ(page.IsDark(101, 150), c.frame);
        EXPECT_FALSE(page.IsDark(96, 150));
    }
    // 810 units make modules of exactly 10 units, the start guard at Left + 70.
    TJANPage page(1000, 300);
    DrawJANCode(page.Canvas(), QStringLiteral("96385074"), vcl::TRect{100, 50, 910, 250}, false, false, 0);
    // Module 7 covers 170 to 179; its right edge at 180 is no longer part of the bar.
    EXPECT_FALSE(page.IsDark(169, 150));
    EXPECT_TRUE(page.IsDark(170, 150));
    EXPECT_TRUE(page.IsDark(179, 150));
    EXPECT_FALSE(page.IsDark(180, 150));
}

TEST_F(JANCodeTest, DigitsSitUnderShortenedBarsGuardsReachLower)
{
    TJANPage page(1200, 400);
    // The font is set before drawing because its height decides how far the bars are shortened,
    // and TextHeight below measures with the same font.
    page.Canvas().Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
    page.Canvas().Font()->SetSize(12);
    const vcl::TRect r{100, 50, 1190, 350};
    DrawJANCode(page.Canvas(), QStringLiteral("4006381333931"), r, false, true, 0);
    const int textHeight = page.Canvas().TextHeight(QStringLiteral("0"));
    // An EAN-13 symbol has 95 modules and again two quiet zones of 7, so a module is 1090 / 109 =
    // 10 units wide.
    const auto left = [&](int module) { return r.Left + vcl::MulDiv(module, r.Right - r.Left, 109); };
    // Follows a bar down from the top and returns the first light row, the exclusive bottom of the
    // bar. A column that is light at the top gives r.Top.
    const auto bottomOf = [&](int x) {
        int y = r.Top;
        while (y < r.Bottom && page.IsDark(x, y))
            ++y;
        return y;
    };
    // Module 7 is the start guard, module 12 the last of the first left digit "0"
    // (L code 0001101: modules 10-16, dark at 13, 14, 16).
    const int x = left(7) + 2;
    // With a text height of 40 the guard bar would end at 350 - 20 - 2 = 328 and the data bar at
    // 350 - 40 - 2 = 308.
    EXPECT_EQ(bottomOf(x), r.Bottom - textHeight / 2 - 2);
    EXPECT_EQ(bottomOf(left(13) + 2), r.Bottom - textHeight - 2);
    // The digits are printed below the bars: the leading one in the left quiet zone.
    int ink = 0;
    int leading = 0;
    for (int yy = r.Bottom - textHeight; yy < r.Bottom; ++yy)
        for (int xx = r.Left; xx < r.Right; ++xx) {
            ink += page.IsDark(xx, yy);
            leading += xx < left(7) && page.IsDark(xx, yy);
        }
    EXPECT_GT(leading, 0);
    // One digit of thirteen stands in the quiet zone. The other twelve and the guard ends make up
    // the rest of the ink, and the factor 8 leaves room for digits of unequal blackness.
    EXPECT_GT(ink, leading * 8);
}

TEST_F(JANCodeTest, NoCodeDrawsNothing)
{
    // Seven or twelve digits could be completed, but drawing does not do that. Frame and digits
    // are switched on to show that a refused code leaves no part of them.
    for (const char* code : {"", "9638507", "963850745", "490123456789", "9638507A", "49012345678A4"}) {
        TJANPage page(500, 200);
        DrawJANCode(page.Canvas(), QString::fromLatin1(code), vcl::TRect{10, 10, 490, 190}, true, true, 0);
        EXPECT_EQ(page.DarkCount(), 0) << code;
    }
}

TEST_F(JANCodeTest, SymbolsReadBackAtPrintResolutions)
{
    if (!HasZbarimg())
        GTEST_SKIP() << "zbarimg is not installed";
    struct Case {
        const char* code;
        int dpi;
        bool frame;
    };
    // Both code lengths occur with and without a frame, and so do both resolutions.
    for (const Case& c : {Case{"4006381333931", 300, false}, Case{"4902102072618", 600, true},
                          Case{"96385074", 300, true}, Case{"49123456", 600, false}}) {
        const int width = WholeModuleWidth(c.code, c.frame);
        TJANPage page(500, 200, c.dpi);
        page.Canvas().Font()->SetSize(8);
        DrawJANCode(page.Canvas(), QString::fromLatin1(c.code), vcl::TRect{20, 25, 20 + width, 175}, c.frame, true,
                    0);
        EXPECT_EQ(ReadBarCodes(page.Image()), QString::fromLatin1(c.code)) << c.code << " at " << c.dpi;
    }
}

} // namespace

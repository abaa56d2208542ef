/*
 * Checks the colour helpers: packing and unpacking of RGB values, resolving of system colours
 * through the application palette, and conversion between colours and text. The palette tests run
 * inside a fixture that swaps in known colours and puts the old palette back, so that the expected
 * values don't depend on the desktop. The text tests go both ways, and a value formatted by
 * ColorToString must come back unchanged from StringToColor.
 */
#include "platform/graphics/Color.h"

#include "platform/core/Exceptions.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Installs a palette whose roles all differ, and restores the application's own.
class ColorPalette : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The palette belongs to the whole application, so the current one has to be kept before
        // it is replaced; otherwise later tests would see these colours.
        FSaved = QGuiApplication::palette();
        QPalette p;
        p.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
        p.setColor(QPalette::Active, QPalette::Text, QColor(4, 5, 6));
        p.setColor(QPalette::Active, QPalette::Button, QColor(7, 8, 9));
        p.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 11, 12));
        p.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(13, 14, 15, 40));
        // Text has different colours in the Active and Disabled groups, which shows that
        // clGrayText is taken from the disabled one: it must give 16, 17, 18 and not 4, 5, 6.
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
        QGuiApplication::setPalette(p);
    }
    void TearDown() override { QGuiApplication::setPalette(FSaved); }

private:
    QPalette FSaved;
};

} // namespace

TEST(Color, RgbPacksRedIntoTheLowByte)
{
    // Red fills bits 0 to 7, green bits 8 to 15 and blue bits 16 to 23, so 0x12, 0x34, 0x56 read
    // as 0x563412.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(RGB(0, 0, 255), clBlue);
    EXPECT_EQ(GetRValue(0x563412), 0x12);
    EXPECT_EQ(GetGValue(0x563412), 0x34);
    EXPECT_EQ(GetBValue(0x563412), 0x56);
    // The alpha of 10 is dropped, as a TColor here holds the three colour bytes alone.
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56, 10)), 0x563412);
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(0x020000FF), QColor(255, 0, 0)); // palette-relative reference
}

TEST_F(ColorPalette, SystemColoursResolveToThePaletteAsOpaqueRgb)
{
    const struct { TColor color; TColor rgb; } cases[] = {
        {clWindow, RGB(1, 2, 3)},      {clWindowText, RGB(4, 5, 6)}, {clBtnFace, RGB(7, 8, 9)},
        {clHighlight, RGB(10, 11, 12)}, {clInfoBk, RGB(13, 14, 15)},  {clGrayText, RGB(16, 17, 18)},
        {clActiveCaption, RGB(10, 36, 106)}, // no such role: the classic scheme's value
        {static_cast<TColor>(0x80000019u), clBlack}, {static_cast<TColor>(0x800000FFu), clBlack},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
        EXPECT_EQ(ColorToQColor(c.color), QColor(GetRValue(c.rgb), GetGValue(c.rgb), GetBValue(c.rgb)));
    }
    for (const TIdentMap::Entry& e : ColorIdents().Entries()) {
        // System colours have the top bit set and are therefore negative as signed values.
        // Whatever they resolve to, the high byte must be clear.
        if (e.Value < 0) {
            EXPECT_EQ(ColorToRGB(e.Value) & 0xFF000000, 0) << e.Name.toStdString();
        }
    }
}

TEST(Color, OtherValuesPassThroughColorToRGB)
{
    for (TColor c : {clBlack, clWhite, 0x123456, clNone, clDefault, 0x020000FF})
        EXPECT_EQ(ColorToRGB(c), c);
    // no colour references: painted black
    EXPECT_EQ(ColorToQColor(clNone), QColor(0, 0, 0));
    EXPECT_EQ(ColorToQColor(clDefault), QColor(0, 0, 0));
}

TEST(Color, ColorToStringGivesTheNameElseEightHexDigits)
{
    EXPECT_EQ(ColorToString(clWhite), QStringLiteral("clWhite"));
    EXPECT_EQ(ColorToString(clNone), QStringLiteral("clNone"));
    EXPECT_EQ(ColorToString(clBtnFace), QStringLiteral("clBtnFace"));
    EXPECT_EQ(ColorToString(0xABCDEF), QStringLiteral("$00ABCDEF"));
    EXPECT_EQ(ColorToString(0x12), QStringLiteral("$00000012"));
    EXPECT_EQ(ColorToString(static_cast<TColor>(0x8000001Fu)), QStringLiteral("$8000001F"));
}

TEST(Color, StringToColorReadsNamesAndNumbers)
{
    // Values are compared as 32-bit patterns, so "-1" is 0xFFFFFFFF and "-$10", minus 16, is
    // 0xFFFFFFF0.
    const struct { const char* text; uint32_t value; } cases[] = {
        {"clWhite", 0xFFFFFF}, {"CLRED", 0x0000FF}, {"clBtnFace", 0x8000000F},
        {"$00FF00", 0x00FF00}, {"$abcdef", 0xABCDEF}, {"0x10", 16}, {"X10", 16},
        {"255", 255}, {"+7", 7}, {"-1", 0xFFFFFFFF}, {"  12", 12},
        {"$FFFFFFFF", 0xFFFFFFFF}, {"$1FFFFFFF", 0x1FFFFFFF}, {"-$10", 0xFFFFFFF0},
        {"2147483647", 0x7FFFFFFF}, {"-2147483648", 0x80000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.text)), static_cast<TColor>(c.value)) << c.text;
    EXPECT_EQ(StringToColor(ColorToString(0x00C0FFEE)), 0x00C0FFEE);
}

TEST(Color, StringToColorRejectsOtherText)
{
    // Decimal text must fit a signed 32-bit integer, so 2147483648 fails although $FFFFFFFF is
    // accepted as a bit pattern. A trailing blank is refused, unlike leading ones.
    for (const char* text : {"", "clPink", "12 ", "12a", "$", "0x", "-", "2147483648", "-2147483649",
                             "$100000000", "1.5", "$FG"}) {
        const QString s = QString::fromLatin1(text);
        try {
            StringToColor(s);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' は整数値ではありません").arg(s));
        }
    }
}

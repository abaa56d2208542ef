/*
 * Checks the two tables that translate between integer values and identifiers, one for colours and
 * one for character sets. Chosen pairs are compared with fixed values first, then ExpectRoundTrips
 * walks a whole table in both directions. The count and order of the colour entries and the answer
 * for unknown values are pinned down as well.
 */
#include "platform/graphics/Charset.h"
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

#include <set>

using namespace vcl;

namespace {

// Every name maps back to its value, and every value to that same name: no value
// is listed twice, so streams write one name for each.
void ExpectRoundTrips(const TIdentMap& map)
{
    // Collects the values seen so far; insert reports false for a repeat, and the entry's name
    // goes into the message.
    std::set<int32_t> values;
    for (const TIdentMap::Entry& e : map.Entries()) {
        EXPECT_TRUE(values.insert(e.Value).second) << "twice: " << e.Name.toStdString();
        int32_t value = 0;
        // A failed lookup ends the walk, as the value would be meaningless for the way back.
        ASSERT_TRUE(map.IdentToInt(e.Name, value)) << e.Name.toStdString();
        EXPECT_EQ(value, e.Value) << e.Name.toStdString();
        QString name;
        ASSERT_TRUE(map.IntToIdent(value, name)) << e.Name.toStdString();
        EXPECT_EQ(name, e.Name);
    }
}

} // namespace

TEST(IdentTables, ColorNamesAndValues)
{
    // Values are written unsigned because the system colours have the top bit set and do not fit a
    // positive int32_t. Red sits in the lowest byte: 0x0000FF is clRed and 0xFF0000 clBlue.
    const struct { uint32_t value; const char* name; } cases[] = {
        {0x000000, "clBlack"}, {0x0000FF, "clRed"}, {0xFF0000, "clBlue"}, {0xFFFFFF, "clWhite"},
        {0xC0C0C0, "clSilver"}, {0x808080, "clGray"}, {0xA4A0A0, "clMedGray"}, {0xF0CAA6, "clSkyBlue"},
        {0x1FFFFFFF, "clNone"}, {0x20000000, "clDefault"},
        {0x80000000, "clScrollBar"}, {0x80000005, "clWindow"}, {0x8000000F, "clBtnFace"},
        {0x80000015, "cl3DDkShadow"}, {0x80000018, "clInfoBk"}, {0x8000001A, "clHotLight"},
        {0x8000001E, "clMenuBar"},
    };
    for (const auto& c : cases) {
        const auto value = static_cast<int32_t>(c.value);
        QString name;
        EXPECT_TRUE(ColorToIdent(value, name)) << c.name;
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        int32_t back = 0;
        // The name is looked up in capitals, so CLBLACK has to find clBlack: case does not matter
        // on the way in.
        EXPECT_TRUE(IdentToColor(QString::fromLatin1(c.name).toUpper(), back)) << c.name;
        EXPECT_EQ(back, value) << c.name;
    }
    ExpectRoundTrips(ColorIdents());
}

TEST(IdentTables, ColorTableOrderAndUnknowns)
{
    const TIdentMap& map = ColorIdents();
    EXPECT_EQ(map.TypeName(), QStringLiteral("TColor"));
    const auto& e = map.Entries();
    // 16 basic colours, 4 further ones, clNone and clDefault, then 30 system colours make 52. The
    // system colours run from 0 to 30 without 25. A different count stops the test before the
    // fixed indices are used.
    ASSERT_EQ(e.size(), 52u);
    EXPECT_EQ(e[0].Name, QStringLiteral("clBlack"));
    EXPECT_EQ(e[15].Name, QStringLiteral("clWhite"));
    EXPECT_EQ(e[16].Name, QStringLiteral("clMoneyGreen"));
    EXPECT_EQ(e[20].Name, QStringLiteral("clNone"));
    EXPECT_EQ(e[21].Name, QStringLiteral("clDefault"));
    EXPECT_EQ(e[22].Name, QStringLiteral("clScrollBar"));
    EXPECT_EQ(e[51].Name, QStringLiteral("clMenuBar"));

    QString name;
    EXPECT_FALSE(ColorToIdent(0x123456, name));
    EXPECT_FALSE(ColorToIdent(static_cast<int32_t>(0x80000019u), name)); // no display element 25
    // The 7 is a marker: a failed lookup must leave the caller's variable alone, for an unknown
    // name and for an empty one.
    int32_t value = 7;
    EXPECT_FALSE(IdentToColor(u"clPink", value));
    EXPECT_FALSE(IdentToColor(u"", value));
    EXPECT_EQ(value, 7);
}

TEST(IdentTables, CharsetNamesAndValues)
{
    const TIdentMap& map = CharsetIdents();
    EXPECT_EQ(map.TypeName(), QStringLiteral("TFontCharset"));
    EXPECT_EQ(map.Entries().size(), 19u);
    // The 19 rows cover the table completely: the sizes are equal, and the round trip shows that
    // no value occurs twice.
    const struct { int32_t value; const char* name; } cases[] = {
        {0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"}, {77, "MAC_CHARSET"},
        {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"}, {130, "JOHAB_CHARSET"},
        {134, "GB2312_CHARSET"}, {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},
        {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"}, {177, "HEBREW_CHARSET"},
        {178, "ARABIC_CHARSET"}, {186, "BALTIC_CHARSET"}, {204, "RUSSIAN_CHARSET"},
        {222, "THAI_CHARSET"}, {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
    };
    for (const auto& c : cases) {
        QString name;
        EXPECT_TRUE(map.IntToIdent(c.value, name)) << c.name;
        EXPECT_EQ(name, QString::fromLatin1(c.name));
    }
    ExpectRoundTrips(map);
    QString name;
    // 3 lies in the gap between SYMBOL_CHARSET at 2 and MAC_CHARSET at 77, so it has no name.
    EXPECT_FALSE(map.IntToIdent(3, name));
}

#include "foundation/JapaneseStrings.h"

#include "platform/core/Cp932.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TConversionCase {
    const char* name;
    std::function<QString(const QString&)> convert;
    const char16_t* input;
    const char16_t* expected;
};

QString Str(const char16_t* text)
{
    return QString::fromUtf16(text);
}

const auto hanToZen = [](const QString& s) { return HanToZenStr(s); };
const auto hanToZenExceptMinus = [](const QString& s) { return HanToZenStrExcept(s, QLatin1Char('-')); };
const auto zenToHan = [](const QString& s) { return ZenToHanStr(s); };
const auto hiraToKata = [](const QString& s) { return HiraToKataStr(s); };
const auto numToKnj = [](const QString& s) { return NumToKnjStr(s); };

} // namespace

TEST(JapaneseStrings, ConversionsFollowTheirLists)
{
    const TConversionCase cases[] = {
        {"voiced pairs", hanToZen, u"ｶﾞｷﾞ", u"ガギ"},
        {"semi-voiced pair", hanToZen, u"ﾊﾟﾝ", u"パン"},
        {"vu", hanToZen, u"ｳﾞｧ", u"ヴァ"},
        {"bu", hanToZen, u"ﾌﾞ", u"ブ"},
        {"first pairing of a doubled half-width form", hanToZen, u"ｶｹｬｭﾜ", u"カケャュワ"},
        {"ascii with asterisk", hanToZen, u"A-1*", u"Ａ－１×"},
        {"the five symbols with other forms", hanToZen, u"\"'*\\~", u"”’×￥″"},
        {"excepted hyphen", hanToZenExceptMinus, u"A-1", u"Ａ-１"},
        {"mark after the long-vowel sign is absorbed", hanToZen, u"ｰﾞ", u"ー"},
        {"two marks", hanToZen, u"ﾞﾟ", u"゛"},
        {"mark without a pair follows on its own", hanToZen, u"ｱﾞAﾟ", u"ア゛Ａ゜"},
        {"mark after a full-width character", hanToZen, u"あﾞ", u"あ゛"},
        {"space stays half-width", hanToZen, u"a b", u"ａ ｂ"},
        {"punctuation", hanToZen, u"｡｢｣､･", u"。「」、・"},
        {"full-width space stays", zenToHan, u"Ａ　Ｂ", u"A　B"},
        {"vu to fu with mark", zenToHan, u"ヴ", u"ﾌﾞ"},
        {"second pairings", zenToHan, u"ヵヶヰヱヮ", u"ｶｹｬｭﾜ"},
        {"voiced katakana", zenToHan, u"ガパ", u"ｶﾞﾊﾟ"},
        {"symbols without a pair", zenToHan, u"＊～＼＂", u"＊～＼＂"},
        {"hiragana and kanji stay", zenToHan, u"ひらがな漢字", u"ひらがな漢字"},
        {"semi-voiced hiragana", hiraToKata, u"ぱぴぷ", u"パピプ"},
        {"old hiragana", hiraToKata, u"ゐゑゎ", u"ヰヱヮ"},
        {"first and last hiragana", hiraToKata, u"ぁん", u"ァン"},
        {"ascii stays", hiraToKata, u"ABC", u"ABC"},
        {"full-width digits", numToKnj, u"２００５年", u"二〇〇五年"},
        {"ascii digits stay", numToKnj, u"2005", u"2005"},
    };
    for (const TConversionCase& c : cases)
        EXPECT_EQ(c.convert(Str(c.input)), Str(c.expected)) << c.name;
}

TEST(JapaneseStrings, EveryHalfWidthFormRoundTrips)
{
    // Every half-width form has one full-width form, and that form converts back.
    const QString half = QStringLiteral(
        "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ");
    const QString full = HanToZenStr(half);
    ASSERT_EQ(full.size(), half.size());
    for (const QChar c : full)
        EXPECT_TRUE(vcl::IsCp932LeadByte(static_cast<unsigned char>(vcl::ToCp932(QString(c)).at(0))))
            << QString(c).toStdString();
    EXPECT_EQ(ZenToHanStr(full), half);

    const QString voiced = QStringLiteral("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ");
    EXPECT_EQ(HanToZenStr(voiced), QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ"));
    EXPECT_EQ(ZenToHanStr(HanToZenStr(voiced)), voiced);
}

TEST(JapaneseStrings, CharacterHelpersCountCharacters)
{
    const QString mixed = QStringLiteral("Aあｱ");
    ASSERT_EQ(vcl::Cp932Length(mixed), 4);
    EXPECT_EQ(MBLength(mixed), 3);
    EXPECT_EQ(MBLength(QString()), 0);
    EXPECT_EQ(MBCopy(mixed, 2, 1), QStringLiteral("あ"));
    EXPECT_EQ(MBCopy(mixed, 0, 2), QStringLiteral("Aあ"));
    EXPECT_EQ(MBCopy(mixed, 4, 1), QString());
    EXPECT_EQ(MBLeft(mixed, 2), QStringLiteral("Aあ"));
    EXPECT_EQ(MBLeft(mixed, 0), QStringLiteral("A"));
    EXPECT_EQ(MBLeft(mixed, 10), mixed);
    EXPECT_EQ(MBLeft(QString(), 3), QString());

    EXPECT_TRUE(IsMBLeadChar(QStringLiteral("あA")));
    EXPECT_FALSE(IsMBLeadChar(QStringLiteral("ｱあ")));
    EXPECT_FALSE(IsMBLeadChar(QString()));

    // A character outside the BMP is one character and never cut.
    const QString astral = QStringLiteral("a\U0001F600b");
    EXPECT_EQ(MBLength(astral), 3);
    EXPECT_EQ(MBLeft(astral, 2), QStringLiteral("a\U0001F600"));
    EXPECT_EQ(MBCopy(astral, 3, 1), QStringLiteral("b"));
}

TEST(JapaneseStrings, CopyFromTheSecondCharacterOnKeeps255BytesOfWholeCharacters)
{
    // 'a' then 200 double-byte characters: from the second character on, 255 bytes hold
    // 127 whole characters; the 128th would be cut in two and is left out.
    const QString s = QStringLiteral("a") + QString(200, QChar(0x3042));
    EXPECT_EQ(MBCopy(s, 2, 1000), QString(127, QChar(0x3042)));
    EXPECT_EQ(MBCopy(s, 1, 1000), s);
}

TEST(JapaneseStrings, FindSubStrGivesCharacterPositions)
{
    struct {
        const char16_t* sub;
        const char16_t* text;
        bool found;
        int pos;
    } const cases[] = {
        {u"う", u"あいう", true, 3},
        {u"c", u"aｱc", true, 3},
        {u"x", u"abc", false, 0},
        {u"", u"abc", false, 0},
        {u"b", u"a\U0001F600b", true, 3},
    };
    for (const auto& c : cases) {
        int pos = -1;
        EXPECT_EQ(FindSubStr(pos, Str(c.sub), Str(c.text)), c.found) << Str(c.text).toStdString();
        EXPECT_EQ(pos, c.pos) << Str(c.text).toStdString();
    }

    // Half of a surrogate pair is no whole character.
    const QString astral = QStringLiteral("\U0001F600");
    int pos = -1;
    EXPECT_FALSE(FindSubStr(pos, astral.right(1), astral));
    EXPECT_EQ(pos, 0);
}

TEST(JapaneseStrings, ListConversionsChangeEveryLine)
{
    vcl::TStringList lines;
    lines.Add(QStringLiteral("1-2"));
    lines.Add(QString());
    lines.Add(QStringLiteral("ｶﾞ3"));

    HanToZenStringsExcept(lines, QLatin1Char('-'));
    EXPECT_EQ(lines.Strings(0), QStringLiteral("１-２"));
    EXPECT_EQ(lines.Strings(1), QString());
    EXPECT_EQ(lines.Strings(2), QStringLiteral("ガ３"));

    NumToKnjStrings(lines);
    EXPECT_EQ(lines.Strings(0), QStringLiteral("一-二"));
    EXPECT_EQ(lines.Strings(2), QStringLiteral("ガ三"));

    HanToZenStrings(lines);
    EXPECT_EQ(lines.Strings(0), QStringLiteral("一－二"));
    EXPECT_EQ(lines.Count(), 3);
}

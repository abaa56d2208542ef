#include "foundation/JapaneseStrings.h"

#include "platform/core/Cp932.h"

#include <algorithm>
#include <array>

namespace {

constexpr int MaxCopySourceBytes = 255;

// One conversion list: the half-width forms, each Unit characters long, and the full-width
// form of each at the same index.
struct TWidthList {
    QString Half;
    QString Full;
    int Unit;
};

const QChar VoicedMark(0xFF9E);
const QChar SemiVoicedMark(0xFF9F);

// The lists in the order in which a look-up tries them. Where a half-width form appears
// twice (ｶ, ｹ, ｬ, ｭ, ﾜ, ﾌﾞ), the first pairing converts to full width and the second one
// serves only the way back.
struct TWidthLists {
    TWidthList Symbols{
        QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~｡｢｣､･ｰﾞﾟ"),
        QStringLiteral("！”＃＄％＆’（）×＋，－．／：；＜＝＞？＠［￥］＾＿｀｛｜｝″。「」、・ー゛゜"), 1};
    TWidthList Digits{QStringLiteral("0123456789"), QStringLiteral("０１２３４５６７８９"), 1};
    TWidthList Letters{
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
                       "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"), 1};
    TWidthList Kana{
        QStringLiteral("ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝｶｹｬｭﾜ"),
        QStringLiteral("ヲァィゥェォャュョッアイウエオカキクケコサシスセソタチツテトナニヌネノ"
                       "ハヒフヘホマミムメモヤユヨラリルレロワンヵヶヰヱヮ"), 1};
    TWidthList VoicedKana{
        QStringLiteral("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟﾌﾞ"),
        QStringLiteral("ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ"), 2};

    std::array<const TWidthList*, 5> ToFullOrder{&Symbols, &Digits, &Letters, &Kana, &VoicedKana};
    std::array<const TWidthList*, 5> ToHalfOrder{&Symbols, &Digits, &Letters, &VoicedKana, &Kana};
};

const TWidthLists& WidthLists()
{
    static const TWidthLists lists;
    return lists;
}

// The index just behind the character that begins at I.
qsizetype CharEnd(QStringView s, qsizetype i)
{
    return i + CharUnitLen(s, i);
}

// The index behind the first Count characters of S (or S's end).
qsizetype SkipChars(QStringView s, int count)
{
    qsizetype i = 0;
    for (int taken = 0; taken < count && i < s.size(); ++taken)
        i = CharEnd(s, i);
    return i;
}

// Whether Index lies between the two halves of a surrogate pair.
bool SplitsPair(QStringView s, qsizetype index)
{
    return index > 0 && index < s.size() && s[index - 1].isHighSurrogate() && s[index].isLowSurrogate();
}

// The full-width form of Key (one character, or one followed by a sound mark): the first list
// holding Key as a run of characters at the start of one of its entries gives it. A pair
// found in a one-character list converts as its first character; the mark is absorbed.
bool FindFullWidth(QStringView key, QChar& full)
{
    for (const TWidthList* list : WidthLists().ToFullOrder) {
        const qsizetype at = list->Half.indexOf(key);
        if (at >= 0 && at % list->Unit == 0) {
            full = list->Full[at / list->Unit];
            return true;
        }
    }
    return false;
}

QString ConvertToFullWidth(const QString& s, const QChar* except)
{
    const QChar voicedU[] = {QChar(0xFF73), VoicedMark};  // ｳﾞ
    QString result;
    result.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        QChar full;
        if (except && c == *except) {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 < s.size() && (s[i + 1] == VoicedMark || s[i + 1] == SemiVoicedMark)) {
            const QStringView pair = QStringView(s).mid(i, 2);
            if (pair == QStringView(voicedU, 2)) {
                result += QChar(0x30F4);  // ヴ
                i += 2;
                continue;
            }
            if (FindFullWidth(pair, full)) {
                result += full;
                i += 2;
                continue;
            }
            // A character with a mark that forms no pair converts alone; the mark follows
            // on its own.
        }
        result += FindFullWidth(QStringView(&c, 1), full) ? full : c;
        ++i;
    }
    return result;
}

template <typename Convert>
void ConvertLines(vcl::TStrings& strings, Convert convert)
{
    for (int i = 0; i < strings.Count(); ++i)
        strings.Put(i, convert(strings.Strings(i)));
}

} // namespace

int CharUnitLen(QStringView text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return 0;
    return text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate() ? 2 : 1;
}

int MBLength(const QString& s)
{
    int count = 0;
    for (qsizetype i = 0; i < s.size(); i = CharEnd(s, i))
        ++count;
    return count;
}

QString MBLeft(const QString& s, int count)
{
    return s.left(SkipChars(s, std::max(count, 1)));
}

QString MBCopy(const QString& s, int index, int count)
{
    if (index < 2)
        return MBLeft(s, count);
    const QStringView rest = QStringView(s).mid(SkipChars(s, index - 1));
    return MBLeft(vcl::TruncateToCp932Bytes(rest, MaxCopySourceBytes), count);
}

bool IsMBLeadChar(const QString& s)
{
    return !s.isEmpty() && vcl::Cp932Length(QStringView(s).left(CharEnd(s, 0))) == 2;
}

bool FindSubStr(int& pos, const QString& subStr, const QString& s)
{
    pos = 0;
    if (subStr.isEmpty())
        return false;
    for (qsizetype at = s.indexOf(subStr); at >= 0; at = s.indexOf(subStr, at + 1)) {
        if (!SplitsPair(s, at) && !SplitsPair(s, at + subStr.size())) {
            pos = MBLength(s.left(at)) + 1;
            return true;
        }
    }
    return false;
}

QString HanToZenStr(const QString& s)
{
    return ConvertToFullWidth(s, nullptr);
}

QString HanToZenStrExcept(const QString& s, QChar except)
{
    return ConvertToFullWidth(s, &except);
}

QString ZenToHanStr(const QString& s)
{
    QString result;
    result.reserve(s.size());
    for (const QChar c : s) {
        QString half(c);
        for (const TWidthList* list : WidthLists().ToHalfOrder) {
            const qsizetype at = list->Full.indexOf(c);
            if (at >= 0) {
                half = list->Half.mid(at * list->Unit, list->Unit);
                break;
            }
        }
        result += half;
    }
    return result;
}

QString HiraToKataStr(const QString& s)
{
    QString result = s;
    for (QChar& c : result) {
        if (c.unicode() >= 0x3041 && c.unicode() <= 0x3093)
            c = QChar(c.unicode() + 0x60);
    }
    return result;
}

QString NumToKnjStr(const QString& s)
{
    static const QString numerals = QStringLiteral("〇一二三四五六七八九");
    QString result = s;
    for (QChar& c : result) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19)
            c = numerals[c.unicode() - 0xFF10];
    }
    return result;
}

void HanToZenStrings(vcl::TStrings& strings)
{
    ConvertLines(strings, HanToZenStr);
}

void HanToZenStringsExcept(vcl::TStrings& strings, QChar except)
{
    ConvertLines(strings, [except](const QString& line) { return HanToZenStrExcept(line, except); });
}

void NumToKnjStrings(vcl::TStrings& strings)
{
    ConvertLines(strings, NumToKnjStr);
}

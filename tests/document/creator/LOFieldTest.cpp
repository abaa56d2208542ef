/*
 * Checks TLODate, a text object whose lines come from formatting a date with a format string. A
 * new format or date rewrites the text, and so does loading an object that has them; equal values
 * and the update flag leave even a hand-edited text alone. The tests therefore plant a marker text
 * and look at whether it survives. At builds the dates, Lines reads the resulting text line by
 * line, and DialogFormats is the table whose positions the format cases refer to.
 */
#include "document/creator/TestTextObjects.h"

#include "document/objects/ULOField.h"

#include "platform/core/Strings.h"

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

class LODateTest : public TextObjectFixture {
protected:
    // The base fixture is set up first. The registration lets the reading tests create a TLODate
    // from the class name in the stream.
    void SetUp() override
    {
        TextObjectFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
};

vcl::TDateTime At(int year, int month, int day, int hour = 0, int minute = 0)
{
    // A date-time counts days, with the time of day as the fraction, so the two parts can simply
    // be added. Left-out hours and minutes give midnight.
    return vcl::EncodeDate(year, month, day) + vcl::EncodeTime(hour, minute, 0, 0);
}

QStringList Lines(const TLOText& text)
{
    // The whole list is compared by the callers, so a surplus or missing line fails as well as a
    // wrong one.
    QStringList lines;
    for (int i = 0; i < text.Text()->Count(); ++i)
        lines << text.Text()->Strings(i);
    return lines;
}

// The formats the date dialog offers, in its order.
const char* const DialogFormats[] = {
    R"f(m"月"d"日")f",
    R"f(ggge"年"m"月")f",
    R"f(ggge"年"m"月"d"日")f",
    R"f(ggge"年"m"月"d"日("aaa")")f",
    R"f(ggge"年"m"月"d"日("aaaa")")f",
    R"f(ggge"年"m"月"d"日" h"時"n"分")f",
    R"f(ggge"年"m"月"d"日("aaa")" h"時"n"分")f",
    R"f(yyyy"年"m"月")f",
    R"f(yyyy"年"m"月"d"日")f",
    R"f(yyyy"年"m"月"d"日" h"時"n"分")f",
    R"f(yyyy"年"m"月"d"日("aaa")" h"時"n"分")f",
    R"f(yyyy"/"m)f",
    R"f(yyyy"/"m"/"d)f",
    R"f(yyyy"/"m"/"d ddd)f",
    R"f(yyyy"/"m"/"d dddd)f",
    R"f(yyyy"/"m"/"d hh":"nn)f",
    R"f(yyyy"/"m"/"d h":"nn AM/PM)f",
    R"f(yyyy"/"m"/"d ddd hh":"nn)f",
    R"f(yyyy"/"m"/"d ddd h":"nn AM/PM)f",
    R"f(yy"/"m)f",
    R"f(yy"/"m"/"d)f",
    R"f(yy"/"m"/"d ddd)f",
    R"f(yy"/"m"/"d dddd)f",
    R"f(yy"/"m"/"d hh":"nn)f",
    R"f(yy"/"m"/"d h":"nn AM/PM)f",
    R"f(yy"/"m"/"d ddd hh":"nn)f",
    R"f(yy"/"m"/"d ddd h":"nn AM/PM)f",
    R"f(yyyy"-"mm"-"dd)f",
    R"f($(LongMonthA) d','yyyy)f",
    R"f($(ShortMonthA) d","yyyy)f",
    R"f($(ShortMonthC)"."d","yyyy)f",
    R"f($(LongMonthA)"," yyyy)f",
    R"f($(ShortMonthA)"," yyyy)f",
    R"f($(ShortMonthC)"," yyyy)f",
    R"f($(LongMonthA)"," yy)f",
    R"f($(ShortMonthA)"-"yy)f",
    R"f(d $(LongMonthA)"," yy)f",
    R"f(d $(LongMonthA) "'"yy)f",
    R"f(d $(ShortMonthA) "'" yy)f",
    R"f(d $(ShortMonthC)".'"yy)f",
    R"f(d"/"mm"/"yy)f",
};

} // namespace

TEST_F(LODateTest, EveryDialogFormatGivesItsTextAcrossTheEraBoundaries)
{
    // The last day of each era and the first of the next, and a plain date.
    const vcl::TDateTime heisei31 = At(2019, 4, 30, 13, 5), reiwa1 = At(2019, 5, 1, 9, 7);
    // Era years start again at 1 on the first day of an era: 7 January 1989 is year 64 and the
    // next day year 1. The expected texts write that first year with the figure 1, not with 元.
    const vcl::TDateTime showa64 = At(1989, 1, 7, 0, 30), heisei1 = At(1989, 1, 8, 12, 0);
    const vcl::TDateTime taisho15 = At(1926, 12, 24, 23, 59), showa1 = At(1926, 12, 25);
    const vcl::TDateTime meiji45 = At(1912, 7, 29), taisho1 = At(1912, 7, 30);
    const vcl::TDateTime plain = At(2024, 2, 9, 8, 4);
    const struct {
        // Position in DialogFormats, counted from 0. Reordering that table means renumbering these
        // cases. In the formats m is the month and n the minute; a single letter gives no leading
        // zero, so 9:07 reads 9時7分 with h and n but 09:07 with hh and nn. With AM/PM the hour runs
        // from 12 to 11: 0:30 becomes 12:30 AM and 13:05 becomes 1:05 PM.
        int format;
        vcl::TDateTime date;
        const char* text;
    } cases[] = {
        {0, heisei31, "4月30日"},
        {1, reiwa1, "令和1年5月"},
        {1, heisei31, "平成31年4月"},
        {2, heisei31, "平成31年4月30日"},
        {2, meiji45, "明治45年7月29日"},
        {2, taisho1, "大正1年7月30日"},
        {3, showa64, "昭和64年1月7日(土)"},
        {4, heisei1, "平成1年1月8日(日曜日)"},
        {5, taisho15, "大正15年12月24日 23時59分"},
        {6, showa1, "昭和1年12月25日(土) 0時0分"},
        {6, reiwa1, "令和1年5月1日(水) 9時7分"},
        {7, plain, "2024年2月"},
        {8, plain, "2024年2月9日"},
        {9, plain, "2024年2月9日 8時4分"},
        {10, plain, "2024年2月9日(金) 8時4分"},
        {11, plain, "2024/2"},
        {12, plain, "2024/2/9"},
        {13, plain, "2024/2/9 金"},
        {14, plain, "2024/2/9 金曜日"},
        {15, plain, "2024/2/9 08:04"},
        {16, heisei31, "2019/4/30 1:05 PM"},
        {17, reiwa1, "2019/5/1 水 09:07"},
        {18, showa64, "1989/1/7 土 12:30 AM"},
        {19, plain, "24/2"},
        {20, reiwa1, "19/5/1"},
        {21, meiji45, "12/7/29 月"},
        {22, taisho1, "12/7/30 火曜日"},
        {23, taisho15, "26/12/24 23:59"},
        {24, heisei1, "89/1/8 12:00 PM"},
        {25, showa64, "89/1/7 土 00:30"},
        {26, plain, "24/2/9 金 8:04 AM"},
        {27, plain, "2024-02-09"},
        {28, plain, "February 9,2024"},
        {29, heisei31, "Apr 30,2019"},
        {30, reiwa1, "MAY.1,2019"},
        {31, taisho15, "December, 1926"},
        {32, meiji45, "Jul, 1912"},
        {33, showa64, "JAN, 1989"},
        {34, taisho1, "July, 12"},
        {35, plain, "Feb-24"},
        {36, heisei31, "30 April, 19"},
        {37, plain, "9 February '24"},
        {38, reiwa1, "1 May ' 19"},
        {39, plain, "9 FEB.'24"},
        {40, heisei1, "8/01/89"},
    };
    // Marks the formats that had a case, so that a format added to the table without one fails in
    // the last loop.
    bool covered[std::size(DialogFormats)] = {};
    for (const auto& c : cases) {
        TLODate date(nullptr);
        // The format is set while the date still has its initial value, so a first text is made
        // here and replaced by SetDate; the later one is compared.
        date.SetFormat(QString::fromUtf8(DialogFormats[c.format]));
        date.SetDate(c.date);
        EXPECT_EQ(Lines(date), QStringList{QString::fromUtf8(c.text)}) << "format " << c.format;
        covered[c.format] = true;
    }
    for (size_t i = 0; i < std::size(covered); ++i)
        EXPECT_TRUE(covered[i]) << "format " << i << " has no case";
}

TEST_F(LODateTest, SettersFormatOnlyOnADifferentValueAndTheFlagOnlyNotifies)
{
    TLODate date(nullptr);
    date.SetFormat(QStringLiteral("yyyy/mm/dd"));
    // A format alone is enough to produce text: the initial date is 0, which is 30 December 1899.
    EXPECT_EQ(Lines(date), QStringList{QStringLiteral("1899/12/30")});
    date.SetDate(At(2024, 3, 1));
    EXPECT_EQ(Lines(date), QStringList{QStringLiteral("2024/03/01")});
    // The same values again: nothing happens, even to a text edited meanwhile.
    date.Text()->SetText(QStringLiteral("edited"));
    EXPECT_EQ(ChangesDuring(date, [&] { date.SetDate(At(2024, 3, 1)); }), 0);
    EXPECT_EQ(ChangesDuring(date, [&] { date.SetFormat(QStringLiteral("yyyy/mm/dd")); }), 0);
    EXPECT_EQ(Lines(date), QStringList{QStringLiteral("edited")});
    // A new date also rewrites the text, so the number of notices is left open here; the flag
    // below has to give exactly one.
    EXPECT_GT(ChangesDuring(date, [&] { date.SetDate(At(2024, 3, 2)); }), 0);
    EXPECT_EQ(Lines(date), QStringList{QStringLiteral("2024/03/02")});
    // The update flag notifies one change and leaves the text alone.
    date.Text()->SetText(QStringLiteral("edited"));
    EXPECT_EQ(ChangesDuring(date, [&] { date.SetUpdateFlag(TDateUpdateFlag::dufPrint); }), 1);
    EXPECT_EQ(ChangesDuring(date, [&] { date.SetUpdateFlag(TDateUpdateFlag::dufPrint); }), 0);
    EXPECT_EQ(Lines(date), QStringList{QStringLiteral("edited")});
    // A format of two lines gives a text of two lines.
    date.SetFormat(QStringLiteral("yyyy\r\nm/d"));
    // The new format also replaces the edited text. The date is still 2 March, hence 3/2.
    EXPECT_EQ(Lines(date), (QStringList{QStringLiteral("2024"), QStringLiteral("3/2")}));
}

TEST_F(LODateTest, ADateReadsBackWithItsPropertiesAndItsTextFormattedAgain)
{
    TLODate written(nullptr);
    written.Font()->SetSize(18);
    written.SetLogRect({100, 100, 900, 400});
    written.SetFormat(QString::fromUtf8(DialogFormats[2]));
    written.SetDate(At(2019, 5, 1, 10, 30));
    written.SetUpdateFlag(TDateUpdateFlag::dufSave);
    // Planted after the format and the date, so the stream carries a text that does not match
    // them. Getting the formatted date back shows that loading formats anew instead of keeping the
    // stored text.
    written.Text()->SetText(QStringLiteral("stale"));
    const QByteArray bytes = Written(written);
    EXPECT_TRUE(bytes.contains(Short("TLODate")));
    // The byte 7 between name and value is not the length of the value: it also stands before
    // dufNo below, which has five letters.
    EXPECT_TRUE(bytes.contains(Short("UpdateFlag") + '\x07' + Short("dufSave")));
    const auto read = streamtest::ReadBackAs<TLODate>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Format(), written.Format());
    EXPECT_EQ(read->Date(), written.Date());
    EXPECT_EQ(read->UpdateFlag(), TDateUpdateFlag::dufSave);
    EXPECT_EQ(read->Font()->Size(), 18);
    EXPECT_EQ(read->LogRect(), written.LogRect());
    // 1 May 2019 is the first day of its era, hence year 1. The time 10:30 is kept in the date,
    // but this format does not show it.
    EXPECT_EQ(Lines(*read), QStringList{QStringLiteral("令和1年5月1日")});
    // Without a format and a date, neither is written and the stored text stays; the
    // flag always is.
    TLODate bare(nullptr);
    bare.Text()->SetText(QStringLiteral("kept"));
    const QByteArray plain = Written(bare);
    EXPECT_FALSE(plain.contains(Short("Format")));
    // The class name TLODate ends in the same letters, so this check relies on Short matching a
    // whole stored name and not just a run of letters.
    EXPECT_FALSE(plain.contains(Short("Date")));
    EXPECT_TRUE(plain.contains(Short("UpdateFlag") + '\x07' + Short("dufNo")));
    const auto readBare = streamtest::ReadBackAs<TLODate>(plain);
    ASSERT_NE(readBare, nullptr);
    // With no format to apply, loading must not touch the text; formatting here would wipe out
    // what was stored.
    EXPECT_EQ(Lines(*readBare), QStringList{QStringLiteral("kept")});
}

TEST_F(LODateTest, ACopyTakesFormatDateAndFlag)
{
    TLODate source(nullptr);
    source.SetFormat(QStringLiteral("d/m/yyyy"));
    source.SetDate(At(2020, 7, 4));
    source.SetUpdateFlag(TDateUpdateFlag::dufOpen);
    source.SetAngle(30);
    TLODate copy(nullptr);
    // The copy starts with another format and so with a text of its own, which Assign has to
    // replace along with the properties.
    copy.SetFormat(QStringLiteral("yyyy"));
    copy.Assign(&source);
    EXPECT_EQ(copy.Format(), source.Format());
    EXPECT_EQ(copy.Date(), source.Date());
    EXPECT_EQ(copy.UpdateFlag(), TDateUpdateFlag::dufOpen);
    EXPECT_EQ(copy.Angle(), 30);
    // Day before month: 4 July gives 4/7. The text matches the copied format and date, with
    // nothing left of the copy's first format.
    EXPECT_EQ(Lines(copy), QStringList{QStringLiteral("4/7/2020")});
}

#include "PropertyFixture.h"

#include "editor/properties/Exclndr.h"
#include "editor/properties/UHolidayRules.h"

#include <QDate>
#include <QImage>

namespace {

// A holiday list in the fixed-date form the calendar also reads: dates standing in for the Monday
// holidays, with the years in which they fall elsewhere.
const char* const FixedDateList[] = {
    "0/1/1,元日,0",
    "0/1/10,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2001,2002,2003,2004,2006,2007,2008,2009,2010",
    "0/1/11,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2003,2004,2005,2006,2007,2008,2009",
    "0/1/12,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2003,2005,2006,2007,2008,2010",
    "0/1/13,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2004,2005,2006,2007,2008,2009,2010",
    "0/1/14,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2003,2004,2005,2006,2007,2009,2010",
    "0/1/15,成人の日,0,2000,2001,2002,2003,2004,2005,2006,2007,2008,2009,2010",
    "0/1/8,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2002,2003,2004,2005,2006,2008,2009,2010",
    "0/1/9,成人の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2003,2005,2007,2008,2010",
    "0/10/10,体育の日,0,2000,2001,2002,2003,2004,2006,2007,2008,2009,2010",
    "0/10/11,体育の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2003,2005,2006,2007,2008,2009",
    "0/10/12,体育の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2003,2004,2005,2006,2007,2008,2010",
    "0/10/13,体育の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2002,2004,2005,2006,2007,2009,2010",
    "0/10/14,体育の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2001,2003,2004,2005,2006,2007,2008,2009,2010",
    "0/10/8,体育の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2000,2002,2003,2004,2005,2006,2008,2009,2010",
    "0/10/9,体育の日,0,1990,1991,1992,1993,1994,1995,1996,1997,1998,1999,2001,2002,2003,2004,2005,2007,2008,2009,2010",
    "0/11/23,勤労感謝の日,0",
    "0/11/3,文化の日,0",
    "0/12/23,天皇誕生日,0",
    "0/2/11,建国記念の日,0",
    "0/3/20,春分の日,0,1990,1991,1992,1993,1994,1995,1998,1999,2002,2003,2006,2007,2010,2011,2014,2015",
    "0/3/21,春分の日,0,1996,1997,2000,2001,2004,2005,2008,2009,2012,2013",
    "0/4/29,みどりの日,0",
    "0/5/3,憲法記念日,0",
    "0/5/4,国民の休日,0",
    "0/5/5,こどもの日,0",
    "0/7/20,海の日,0,1995,1994,1993,1992,1991,1990",
    "0/9/15,敬老の日,0",
    "0/9/23,秋分の日,0",
};

class HolidayCalendar : public PropertyFixture {
protected:
    void Fill(std::initializer_list<const char*> entries)
    {
        vcl::TStringList list;
        for (const char* entry : entries)
            list.Add(QString::fromUtf8(entry));
        Calendar.SetHolidays(&list);
    }
    int State(int y, int m, int d)
    {
        QString name;
        return Calendar.GetDayState(y, m, d, name);
    }
    QString Name(int y, int m, int d)
    {
        QString name;
        Calendar.GetDayState(y, m, d, name);
        return name;
    }
    TExCalendar Calendar{nullptr};
};

TEST_F(HolidayCalendar, TheFixedDateListGivesItsHolidaysExceptionsAndSubstitutes)
{
    vcl::TStringList list;
    for (const char* entry : FixedDateList)
        list.Add(QString::fromUtf8(entry));
    Calendar.SetHolidays(&list);
    EXPECT_EQ(Calendar.Holidays()->Count(), 29);
    struct {
        int Year, Month, Day;
        int State;
        const char* Name;
    } const cases[] = {
        {1999, 1, 1, 1, "元日"},      {2000, 1, 10, 1, "成人の日"}, {2001, 1, 10, 0, ""},
        // 1990-01-15 was a Monday after no Sunday holiday; 1995-01-15 a Sunday.
        {1990, 1, 15, 1, "成人の日"}, {1995, 1, 16, 1, "振替休日"},
        // 3 May 1998 was a Sunday: the Monday 4 May is a holiday of its own entry.
        {1998, 5, 4, 1, "国民の休日"},
        // 3 November 2002 was a Sunday.
        {2002, 11, 4, 1, "振替休日"},   {1999, 7, 19, 0, ""},
    };
    for (const auto& c : cases) {
        QString name;
        EXPECT_EQ(Calendar.GetDayState(c.Year, c.Month, c.Day, name), c.State)
            << c.Year << "/" << c.Month << "/" << c.Day;
        if (c.State != 0) {
            EXPECT_EQ(name, QString::fromUtf8(c.Name)) << c.Year << "/" << c.Month << "/" << c.Day;
        }
    }
}

TEST_F(HolidayCalendar, FlagsEmptyNamesAndDatesThatDoNotExist)
{
    Fill({"2024/2/5,平日,1", "0/6/1,,0", "2024/3/2,土曜の祝日,0"});
    EXPECT_EQ(State(2024, 2, 5), TExCalendar::dsOrdinary);
    EXPECT_EQ(State(2023, 6, 1), TExCalendar::dsUnnamed);
    // 2 March 2024 is a Saturday: the Monday after is no substitute.
    EXPECT_EQ(State(2024, 3, 4), TExCalendar::dsNone);
    EXPECT_EQ(State(2023, 2, 29), TExCalendar::dsNone);
    // Duplicates are ignored, the list stays sorted.
    Fill({"0/6/1,,0", "0/6/1,,0", "0/1/1,元日,0"});
    EXPECT_EQ(Calendar.Holidays()->Count(), 2);
    EXPECT_EQ(Calendar.Holidays()->Strings(0), QStringLiteral("0/1/1,元日,0"));
}

TEST_F(HolidayCalendar, CellsOutsideTheMonthShowNothing)
{
    Calendar.SetDay(1);
    Calendar.SetYear(2026);
    Calendar.SetMonth(9);
    // 1 September 2026 is a Tuesday.
    EXPECT_EQ(Calendar.DayAtCell(2, 1), 1);
    EXPECT_EQ(Calendar.DayAtCell(1, 1), 0);
    EXPECT_EQ(Calendar.DayAtCell(3, 5), 30);
    EXPECT_EQ(Calendar.DayAtCell(4, 5), 0);
}

TEST_F(HolidayCalendar, SundaysAreRedSaturdaysBlueAndAnOrdinaryDayBlack)
{
    Fill({"2024/9/1,平日,1"});
    Calendar.resize(280, 140);
    Calendar.SetDay(1);
    Calendar.SetYear(2024);
    Calendar.SetMonth(9);
    Calendar.SetDay(20);
    QImage image(Calendar.size(), QImage::Format_RGB32);
    Calendar.render(&image);
    // The darkest pixel of a cell's digits, by colour channel.
    const auto ink = [&](int column, int row) {
        const vcl::TRect r = Calendar.CellRect(column, row);
        QColor darkest(Qt::white);
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.lightness() < darkest.lightness())
                    darkest = c;
            }
        return darkest;
    };
    // 1 September 2024 is a Sunday marked ordinary, 7 September a Saturday, 8 a Sunday.
    const QColor ordinary = ink(0, 1);
    const QColor saturday = ink(6, 1);
    const QColor sunday = ink(0, 2);
    EXPECT_LT(std::abs(ordinary.red() - ordinary.blue()), 60);
    EXPECT_GT(saturday.blue(), saturday.red() + 60);
    EXPECT_GT(sunday.red(), sunday.blue() + 60);
}

TEST_F(HolidayCalendar, TheLawsListMarksEveryHolidayAtEachChangeOfTheRules)
{
    vcl::TStringList list;
    for (const QString& entry : JapaneseHolidays())
        list.Add(entry);
    Calendar.SetHolidays(&list);
    struct {
        int Year, Month, Day;
        const char* Name;
    } const holidays[] = {
        {1948, 11, 3, "文化の日"},       {1959, 4, 10, "皇太子明仁親王の結婚の儀"},
        {1966, 9, 15, "敬老の日"},       {1967, 2, 11, "建国記念の日"},
        {1973, 4, 30, "振替休日"},       {1988, 5, 4, "国民の休日"},
        {1989, 2, 24, "昭和天皇の大喪の礼"}, {1989, 4, 29, "みどりの日"},
        {1989, 12, 23, "天皇誕生日"},    {1996, 7, 20, "海の日"},
        {1999, 1, 15, "成人の日"},       {2000, 1, 10, "成人の日"},
        {2000, 10, 9, "体育の日"},       {2003, 7, 21, "海の日"},
        {2003, 9, 15, "敬老の日"},       {2007, 4, 29, "昭和の日"},
        {2008, 5, 6, "振替休日"},        {2009, 9, 22, "国民の休日"},
        {2011, 1, 10, "成人の日"},       {2016, 8, 11, "山の日"},
        {2017, 3, 20, "春分の日"},       {2019, 4, 30, "国民の休日"},
        {2019, 5, 1, "天皇の即位の日"},  {2019, 10, 22, "即位礼正殿の儀"},
        {2020, 2, 23, "天皇誕生日"},     {2020, 2, 24, "振替休日"},
        {2020, 7, 24, "スポーツの日"},   {2020, 8, 10, "山の日"},
        {2021, 7, 22, "海の日"},         {2021, 8, 9, "振替休日"},
        {2026, 9, 22, "国民の休日"},     {2026, 9, 23, "秋分の日"},
        {2100, 3, 20, "春分の日"},       {2100, 9, 23, "秋分の日"},
        {2150, 9, 23, "秋分の日"},
    };
    for (const auto& c : holidays)
        EXPECT_EQ(Name(c.Year, c.Month, c.Day), QString::fromUtf8(c.Name)) << c.Year << "/" << c.Month << "/" << c.Day;
    // Days the fixed-date list got wrong, and days before and after a rule held.
    const struct {
        int Year, Month, Day;
    } ordinary[] = {{1948, 5, 5},  {1965, 9, 15},  {1988, 12, 23}, {2003, 7, 20}, {2003, 9, 16}, {2011, 1, 11},
                    {2011, 10, 11}, {2017, 3, 21}, {2019, 12, 23}, {2020, 10, 12}, {2021, 8, 11}, {1990, 1, 8}};
    for (const auto& c : ordinary)
        EXPECT_NE(State(c.Year, c.Month, c.Day), TExCalendar::dsHoliday) << c.Year << "/" << c.Month << "/" << c.Day;
    // Before substitutes existed the Monday after a Sunday holiday stays black.
    EXPECT_EQ(State(1961, 1, 2), TExCalendar::dsOrdinary);
    // One entry a day, every one of them with its year.
    EXPECT_EQ(Calendar.Holidays()->Count(), JapaneseHolidays().size());
    for (const QString& entry : JapaneseHolidays())
        EXPECT_FALSE(entry.startsWith(QLatin1String("0/"))) << entry.toStdString();
}

} // namespace

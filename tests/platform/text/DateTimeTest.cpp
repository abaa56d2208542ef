/*
 * Checks date values that count days from 1899-12-30 and hold the time of day as a fraction.
 * Encoding is compared with known day numbers, and ExpectParts takes values back through DecodeAll
 * to compare the separate fields. Further tests cover invalid input, weekdays, conversion to and
 * from QDateTime, and the clock. The last two run FormatDateTime over tables of patterns, with
 * Japanese day, month and era names expected. Tests share no state, and only the clock test
 * depends on when it runs.
 */
#include "platform/core/Exceptions.h"
#include "platform/text/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vcl;

namespace {

// The fields are int, not the uint16_t of the decoders, so that int values from the tables can be
// put in braces without a narrowing error.
struct TParts {
    int year, month, day, hour, minute, second, msec;
};

// Date and time are decoded by separate calls on the same value, so both must agree on the day
// when a time rounds up to midnight.
TParts DecodeAll(TDateTime value)
{
    uint16_t y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    return {y, mo, d, h, mi, s, ms};
}

// Checks fields with EXPECT so that one run reports every field that differs. The value is printed
// because a failure is reported at these lines, not at the caller's.
void ExpectParts(TDateTime value, TParts expected)
{
    const TParts p = DecodeAll(value);
    EXPECT_EQ(p.year, expected.year) << value;
    EXPECT_EQ(p.month, expected.month) << value;
    EXPECT_EQ(p.day, expected.day) << value;
    EXPECT_EQ(p.hour, expected.hour) << value;
    EXPECT_EQ(p.minute, expected.minute) << value;
    EXPECT_EQ(p.second, expected.second) << value;
    EXPECT_EQ(p.msec, expected.msec) << value;
}

} // namespace

TEST(DateTime, EncodeDateCountsDaysFrom18991230)
{
    // Day 0 is 1899-12-30, so 1899-12-31 is 1 and 1900-01-01 is 2; the day before the start is -1.
    // The rows for years 1 and 9999 are the two ends of the accepted calendar.
    const struct { int y, m, d; double serial; } cases[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2}, {2024, 3, 15, 45366}, {2000, 2, 29, 36585},
        {1, 1, 1, -693593}, {9999, 12, 31, 2958465}, {1899, 12, 29, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        ExpectParts(c.serial, {c.y, c.m, c.d, 0, 0, 0, 0});
    }
}

TEST(DateTime, EncodeRejectsValuesOutsideTheCalendarAndTheDay)
{
    // 1900 is divisible by 100 but not by 400, so it has no 29 February. Years 0 and 10000 lie one
    // step beyond each end of the range.
    const struct { int y, m, d; } badDates[] = {
        {2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1}, {2024, 1, 0}, {0, 1, 1}, {10000, 1, 1},
    };
    for (const auto& c : badDates) {
        // A try block is used instead of EXPECT_THROW because the message is checked as well.
        // ADD_FAILURE is reached only when nothing was thrown.
        try {
            EncodeDate(c.y, c.m, c.d);
            ADD_FAILURE() << c.y << "-" << c.m << "-" << c.d;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("日付の値が正しくありません"));
        }
    }
    // Each row pushes a single field just out of range. 24:00:00 is refused, not taken as the next
    // midnight.
    const struct { int h, m, s, ms; } badTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& c : badTimes) {
        try {
            EncodeTime(c.h, c.m, c.s, c.ms);
            ADD_FAILURE() << c.h << ":" << c.m << ":" << c.s << "." << c.ms;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("時刻の値が正しくありません"));
        }
    }
}

TEST(DateTime, TimeIsTheFractionOfTheDay)
{
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // The last millisecond of a day is the hardest to keep. Near 45366 a double moves in steps of
    // about 0.6 microseconds, so the sum is slightly off and decoding has to round to the nearest
    // millisecond: cutting off could give 998, and rounding more coarsely would reach the next
    // day.
    const TDateTime t = EncodeDate(2024, 3, 15) + EncodeTime(23, 59, 59, 999);
    ExpectParts(t, {2024, 3, 15, 23, 59, 59, 999});
    ExpectParts(EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 400), {2024, 3, 15, 10, 20, 30, 400});
}

// In -1.25 the whole part -1 names 1899-12-29 and the size of the fraction, 0.25, gives 06:00.
// Taking the floor instead would yield -2 and 18:00 the day before. In the second case the value
// is about 0.009 ms short of midnight, so the time rounds to 24:00 and the date must carry, here
// from 29 February to 1 March.
TEST(DateTime, DecodeEdges)
{
    // Before 1899-12-30 the fraction still runs forward within the day.
    ExpectParts(-1.25, {1899, 12, 29, 6, 0, 0, 0});
    // A time that rounds to a whole day is midnight of the next day.
    ExpectParts(EncodeDate(2024, 2, 29) + 0.9999999999, {2024, 3, 1, 0, 0, 0, 0});
    // Outside the calendar everything is zero.
    ExpectParts(std::nan(""), {0, 0, 0, 0, 0, 0, 0});
    // This value fits no integer type, so the range has to be checked before any conversion to a
    // day number.
    ExpectParts(1e300, {0, 0, 0, 0, 0, 0, 0});
    // The whole part, -693594, is one day before 0001-01-01, which is day -693593.
    ExpectParts(-693594.5, {0, 0, 0, 0, 0, 0, 0});
}

TEST(DateTime, DayOfWeekAndLeapYears)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // Saturday
    // This is day -6, where the C++ remainder is negative, so it checks that the weekday is still
    // brought into 1 to 7. The result 0 is kept for values that are no date.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 15) + 0.75), 6); // Friday
    EXPECT_EQ(DayOfWeek(std::nan("")), 0);
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
}

TEST(DateTime, QDateTimeConversionsAreLocalTime)
{
    const TDateTime value = EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 400);
    const QDateTime expected(QDate(2024, 3, 15), QTime(10, 20, 30, 400));
    EXPECT_EQ(DateTimeToQDateTime(value), expected);
    EXPECT_EQ(QDateTimeToDateTime(expected), value);
    // The same instant given in UTC must be turned into local time before its fields are read.
    // Otherwise the result would be off by the zone's offset wherever that is not zero.
    EXPECT_EQ(QDateTimeToDateTime(expected.toUTC()), value);
    EXPECT_EQ(QDateTimeToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_FALSE(DateTimeToQDateTime(std::nan("")).isValid());
    // An invalid QDateTime becomes 0, which on its own is the same as midnight of 1899-12-30.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
}

TEST(DateTime, FileDatesHaveEvenSeconds)
{
    // Second 31.7 goes down to 30, not up to 32: the milliseconds are dropped and the odd second
    // is lowered to the even one.
    const QDateTime stamp(QDate(2024, 3, 15), QTime(10, 20, 31, 700));
    EXPECT_EQ(FileDateToDateTime(stamp), EncodeDate(2024, 3, 15) + EncodeTime(10, 20, 30, 0));
    EXPECT_EQ(FileDateToDateTime(QDateTime()), 0);
}

TEST(DateTime, ClockReadingsAgree)
{
    // The two calls to Now enclose Date and Time, so each reading can be checked against a lower
    // and an upper bound. The whole sequence has to finish within a second.
    const TDateTime before = Now();
    const TDateTime date = Date();
    const TDateTime time = Time();
    const TDateTime after = Now();
    const double oneMSec = 1.0 / 86400000;
    EXPECT_LE(before, after);
    EXPECT_LT(after - before, 1000 * oneMSec);
    EXPECT_EQ(date, std::floor(date));
    EXPECT_LE(std::floor(before), date);
    EXPECT_LE(date, std::floor(after));
    // The day bounds above hold even if midnight passes between the calls, but the time of day
    // restarts at 0, so it is compared only within one day. The allowance of 1 ms covers rounding,
    // as a full date value has fewer bits left for its fraction.
    if (std::floor(before) == std::floor(after)) { // not across midnight
        EXPECT_GE(time, before - std::floor(before) - oneMSec);
        EXPECT_LE(time, after - std::floor(after) + oneMSec);
    }
}

TEST(DateTime, FormatDateTimePatterns)
{
    // Tuesday 2024-03-05 14:07:09.045
    const TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    // An m after an hour means minutes, otherwise the month: "h:m" gives 14:7 but "h d m" ends in
    // 3. An AM/PM marker changes hours written before it, so the formatter must know of it in
    // advance; the quoted 'AM/PM' is plain text and leaves 14. The marker's own spelling sets the
    // case of the output. An empty format acts like "c", unknown letters are copied, and a quote
    // left open runs to the end.
    const struct { const char* format; const char* expected; } cases[] = {
        {"yyyy/mm/dd", "2024/03/05"},
        {"yy/m/d", "24/3/5"},
        {"y", "24"},
        {"c", "2024/03/05 14:07:09"},
        {"", "2024/03/05 14:07:09"},
        {"d dd ddd dddd", "5 05 火 火曜日"},
        {"ddddd|dddddd", "2024/03/05|2024年3月5日"},
        {"aaa aaaa", "火 火曜日"},
        {"m mm mmm mmmm", "3 03 3月 3月"},
        {"h:nn:ss.zzz", "14:07:09.045"},
        {"hh:mm", "14:07"},
        {"h:m", "14:7"},
        {"h d m", "14 5 3"},
        {"z s n", "45 9 7"},
        {"t|tt", "14:07|14:07:09"},
        {"h AM/PM", "2 PM"},
        {"hh am/pm", "02 pm"},
        {"h Am/Pm", "2 Pm"},
        {"h a/p", "2 p"},
        {"h ampm", "2 午後"},
        {"h 'AM/PM' h", "14 AM/PM 14"},
        {"ggge", "令和6"},
        {"gge|ge|ee", "令和6|令6|06"},
        {"b x Q", "b x Q"},
        {"'abc", "abc"},
        // formats of the date object
        {"m\"月\"d\"日\"", "3月5日"},
        {"ggge\"年\"m\"月\"d\"日(\"aaa\")\"", "令和6年3月5日(火)"},
        {"ggge\"年\"m\"月\"d\"日(\"aaaa\")\" h\"時\"n\"分\"", "令和6年3月5日(火曜日) 14時7分"},
        {"yyyy\"年\"m\"月\"d\"日\" h\"時\"n\"分\"", "2024年3月5日 14時7分"},
        {"yyyy\"/\"m\"/\"d dddd", "2024/3/5 火曜日"},
        {"yyyy\"/\"m\"/\"d h\":\"nn AM/PM", "2024/3/5 2:07 PM"},
        {"yy\"/\"m\"/\"d ddd hh\":\"nn", "24/3/5 火 14:07"},
        {"yyyy\"-\"mm\"-\"dd", "2024-03-05"},
        {"\"3月\" d','yyyy", "3月 5,2024"},
        {"d \"Mar\" \"'\"yy", "5 Mar '24"},
        {"d\"/\"mm\"/\"yy", "5/03/24"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), value), QString::fromUtf8(c.expected)) << c.format;
}

TEST(DateTime, FormatDateTimeClockAndEraEdges)
{
    // With "c" the time is left out when hour, minute and second are all 0, so half a second past
    // midnight shows only the date. An era changes on its first day, not at new year: 2019-04-30
    // is year 31 of one era and 2019-05-01 is year 1 of the next. In 1867 there is no era name and
    // e prints the plain year. NaN gives zeros for numbers and nothing for names, hence the three
    // spaces.
    const struct { TDateTime value; const char* format; const char* expected; } cases[] = {
        {EncodeDate(2024, 3, 5), "c", "2024/03/05"},
        {EncodeDate(2024, 3, 5) + EncodeTime(0, 0, 0, 500), "c", "2024/03/05"},
        {EncodeTime(0, 30, 0, 0), "h:nn AM/PM", "12:30 AM"},
        {EncodeTime(12, 5, 0, 0), "h:nn a/p ampm", "12:05 p 午後"},
        {EncodeTime(11, 59, 0, 0), "hh ampm", "11 午前"},
        {EncodeDate(2019, 4, 30), "gge", "平成31"},
        {EncodeDate(2019, 5, 1), "gge", "令和1"},
        {EncodeDate(1989, 1, 7), "gge", "昭和64"},
        {EncodeDate(1989, 1, 8), "gge", "平成1"},
        {EncodeDate(1926, 12, 25), "ge", "昭1"},
        {EncodeDate(1912, 7, 29), "gge", "明治45"},
        {EncodeDate(1912, 7, 30), "gge", "大正1"},
        {EncodeDate(1867, 12, 31), "[gg]e", "[]1867"},
        {EncodeDate(5, 1, 2), "yyyy yy", "0005 05"},
        {std::nan(""), "yyyy/mm/dd ddd mmm gg|", "0000/00/00   |"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.format;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2004, 3, 15) + EncodeTime(10, 20, 30, 0)), QStringLiteral("2004/03/15 10:20:30"));
}

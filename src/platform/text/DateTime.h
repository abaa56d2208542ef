#pragma once
// Dates and times as the class library keeps them: a TDateTime is a number of days
// since 1899-12-30 00:00, the fraction being the time of day. Before that day the
// integer part counts back and the fraction still runs forward within its day
// (-1.25 is 1899-12-29 06:00). Texts use the Japanese locale's names and formats.

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace vcl {

using TDateTime = double;

// Raise EConvertError "日付の値が正しくありません" / "時刻の値が正しくありません" for a date outside
// 0001-01-01..9999-12-31 or a time outside 00:00:00.000..23:59:59.999.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// Values outside the calendar (or not a number) decode to zeros. A time that rounds up
// to the next whole day counts as 00:00 of that day in both.
void DecodeDate(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day);
void DecodeTime(TDateTime value, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& millisecond);

bool IsLeapYear(int year);
// 1 for Sunday .. 7 for Saturday; 0 outside the calendar.
int DayOfWeek(TDateTime value);

// Today's date (no fraction), the time of day (no integer part), and both, in local time.
TDateTime Date();
TDateTime Time();
TDateTime Now();

// Local time in both directions; a value outside the calendar gives an invalid QDateTime,
// an invalid QDateTime gives 0.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& dateTime);
// A file's time stamp as the file system's date-time word holds it: local time in whole
// seconds rounded down to an even second. An invalid QDateTime gives 0.
TDateTime FileDateToDateTime(const QDateTime& fileTime);

// Formats Value by Format's pattern letters (case does not matter):
//   c        short date, then a blank and the long time unless the time is 00:00:00
//   d dd     day; ddd dddd short and long weekday name; ddddd short date; dddddd long date
//   aaa aaaa short and long weekday name
//   e ee     year of the Japanese era; g gg era as one character and in full ("令", "令和")
//   m mm     month; mmm mmmm month name (right after h or hh: minutes)
//   yy yyyy  year; h hh hour; n nn minute; s ss second; z zzz millisecond
//   t tt     short and long time
//   am/pm a/p  12-hour clock for the preceding h, shown in the letters' case; ampm: "午前"/"午後"
//   / :      date and time separator; "..." and '...' literal text
// An empty Format means "c".
QString FormatDateTime(const QString& format, TDateTime value);
// FormatDateTime("c", Value).
QString DateTimeToStr(TDateTime value);

} // namespace vcl

/*
 * Converts between calendar fields, QDateTime and TDateTime, a double that counts days from
 * 1899-12-30 with the time of day as its fraction, and formats such values with Japanese names and
 * eras. Decoding runs through SplitDateTime and CivilFromDays into TDateTimeParts, which the
 * formatter and the public decoders share; encoding uses DaysFromCivil for the day, and
 * ComposeDateTime adds the time. For negative values the fraction still counts forward from
 * midnight, so -1.25 is 06:00 on day -1, and splitting and composing must agree on that. Values
 * outside the years 1 to 9999 decode to zeros instead of failing.
 */
#include "platform/text/DateTime.h"

#include "platform/core/Exceptions.h"

#include <QDate>
#include <QTime>

#include <array>
#include <cmath>
#include <tuple>

namespace vcl {

namespace {

constexpr int64_t MSecsPerDay = 86400000;
// Day numbers of 0001-01-01 and 9999-12-31.
constexpr int64_t FirstDay = -693593;
constexpr int64_t LastDay = 2958465;
// Days from 1970-01-01 back to 1899-12-30.
constexpr int64_t UnixEpochDay = 25569;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // Years are counted from March, which puts the leap day last: January and February belong to
    // the year before.
    year -= month <= 2;
    // The calendar repeats every 400 years, or 146097 days; the correction makes the division
    // round down for negative years.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Days before a month counted from March, found by whole-number division: March gives 0, April
    // 31, May 61.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the distance from March 1 of year 0 to 1970-01-01, for which 4 * 146097 + 135080 -
    // 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

struct TCivilDate {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

// The inverse of DaysFromCivil. Day 0 falls on day 135080 of era 4, in year 369 counted from March
// and on day 306 of it; that is month 10 from March, so 1970-01-01.
TCivilDate CivilFromDays(int64_t days)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // Taking out the leap days first makes every year 365 days long for the division.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    TCivilDate date;
    date.Day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    date.Month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.Year = static_cast<int>(yearOfEra + era * 400 + (date.Month <= 2));
    return date;
}

int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

// A value split into its day number and the milliseconds of that day; false outside
// the calendar.
bool SplitDateTime(TDateTime value, int64_t& day, int64_t& msec)
{
    // The limits leave room for the fraction on either side: a time on FirstDay lies below
    // FirstDay itself, because its fraction is subtracted.
    if (!std::isfinite(value) || value <= FirstDay - 1 || value >= LastDay + 1)
        return false;
    day = static_cast<int64_t>(std::trunc(value));
    // The absolute value makes the time count forward for negative values too: -1.25 gives day -1
    // and 21600000.
    msec = std::llround(std::fabs(value - static_cast<double>(day)) * MSecsPerDay);
    // Rounding can reach a full day: 1.9999999999 becomes day 2 at 0:00. This can push the last
    // day out of range, hence the second range test below.
    if (msec >= MSecsPerDay) {
        ++day;
        msec = 0;
    }
    return day >= FirstDay && day <= LastDay;
}

TDateTime ComposeDateTime(int64_t day, int64_t msec)
{
    const double fraction = static_cast<double>(msec) / MSecsPerDay;
    // Day 2 at 06:00 is 2.25, day -2 at 06:00 is -2.25.
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

int64_t DayNumber(const QDate& date)
{
    return DaysFromCivil(date.year(), date.month(), date.day()) + UnixEpochDay;
}

// The decoded fields of one value, zero outside the calendar.
struct TDateTimeParts {
    bool Valid = false;
    TCivilDate Date;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
    int WeekDay = 0; // 1 = Sunday
};

// A value outside the calendar returns the zeroed parts, so month and weekday are 0, which the
// name functions answer with an empty text.
TDateTimeParts Decode(TDateTime value)
{
    TDateTimeParts parts;
    int64_t day = 0, msec = 0;
    if (!SplitDateTime(value, day, msec))
        return parts;
    parts.Valid = true;
    parts.Date = CivilFromDays(day - UnixEpochDay);
    parts.Hour = static_cast<int>(msec / 3600000);
    parts.Minute = static_cast<int>(msec / 60000 % 60);
    parts.Second = static_cast<int>(msec / 1000 % 60);
    parts.MSec = static_cast<int>(msec % 1000);
    // 1899-12-30 (day 0) was a Saturday.
    parts.WeekDay = static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
    return parts;
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

TDateTime EncodeDate(int year, int month, int day)
{
    // The order of the tests matters: month must be known to be 1 to 12 before DaysInMonth uses it
    // as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError(QStringLiteral("日付の値が正しくありません"));
    return static_cast<double>(DaysFromCivil(year, month, day) + UnixEpochDay);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0
        || millisecond > 999)
        throw EConvertError(QStringLiteral("時刻の値が正しくありません"));
    // Noon gives 43200000 / 86400000 = 0.5; second 60 is refused, so the result stays below 1.
    return static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / MSecsPerDay;
}

void DecodeDate(TDateTime value, uint16_t& year, uint16_t& month, uint16_t& day)
{
    const TDateTimeParts parts = Decode(value);
    year = static_cast<uint16_t>(parts.Date.Year);
    month = static_cast<uint16_t>(parts.Date.Month);
    day = static_cast<uint16_t>(parts.Date.Day);
}

void DecodeTime(TDateTime value, uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& millisecond)
{
    const TDateTimeParts parts = Decode(value);
    hour = static_cast<uint16_t>(parts.Hour);
    minute = static_cast<uint16_t>(parts.Minute);
    second = static_cast<uint16_t>(parts.Second);
    millisecond = static_cast<uint16_t>(parts.MSec);
}

int DayOfWeek(TDateTime value)
{
    return Decode(value).WeekDay;
}

TDateTime Date()
{
    return static_cast<double>(DayNumber(QDate::currentDate()));
}

TDateTime Time()
{
    return ComposeDateTime(0, QTime::currentTime().msecsSinceStartOfDay());
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    const TDateTimeParts parts = Decode(value);
    if (!parts.Valid)
        return QDateTime();
    return QDateTime(QDate(parts.Date.Year, parts.Date.Month, parts.Date.Day),
                     QTime(parts.Hour, parts.Minute, parts.Second, parts.MSec));
}

TDateTime QDateTimeToDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return 0;
    // A TDateTime has no time zone, so the moment is turned into local time first. An invalid one
    // gave 0 above, which cannot be told from 1899-12-30 0:00.
    const QDateTime local = dateTime.toLocalTime();
    return ComposeDateTime(DayNumber(local.date()), local.time().msecsSinceStartOfDay());
}

TDateTime FileDateToDateTime(const QDateTime& fileTime)
{
    if (!fileTime.isValid())
        return 0;
    const QDateTime local = fileTime.toLocalTime();
    const int seconds = local.time().msecsSinceStartOfDay() / 1000;
    // Seconds are rounded down to an even number and milliseconds dropped, as in DOS file times
    // with their two-second steps: 12:34:57.8 becomes 12:34:56.
    return ComposeDateTime(DayNumber(local.date()), static_cast<int64_t>(seconds - seconds % 2) * 1000);
}

namespace {

// The Japanese locale's names and formats.
const QString ShortDateFormatText = QStringLiteral("yyyy/mm/dd");
const QString LongDateFormatText = QStringLiteral("yyyy'年'm'月'd'日'");
const QString ShortTimeFormatText = QStringLiteral("h:mm");
const QString LongTimeFormatText = QStringLiteral("h:mm:ss");
constexpr QChar DateSeparator = u'/';
constexpr QChar TimeSeparator = u':';
const QString TimeAMText = QStringLiteral("午前");
const QString TimePMText = QStringLiteral("午後");

const QString& ShortDayName(int weekDay)
{
    static const std::array<QString, 8> names = {QString(), QStringLiteral("日"), QStringLiteral("月"),
        QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    return names[weekDay];
}

QString LongDayName(int weekDay)
{
    return weekDay == 0 ? QString() : ShortDayName(weekDay) + QStringLiteral("曜日");
}

// Short and long month names are alike in this locale: "1月" .. "12月".
QString MonthName(int month)
{
    return month == 0 ? QString() : QString::number(month) + QStringLiteral("月");
}

// The eras of the Japanese calendar, the latest first.
struct TEra {
    int Year, Month, Day; // first day
    const char16_t* Name;
};
// The order matters: EraOf takes the first entry that does not begin after the date.
constexpr std::array<TEra, 5> kEras = {{
    {2019, 5, 1, u"令和"},
    {1989, 1, 8, u"平成"},
    {1926, 12, 25, u"昭和"},
    {1912, 7, 30, u"大正"},
    {1868, 1, 1, u"明治"},
}};

// The era of a date; nullptr before the first era.
const TEra* EraOf(const TCivilDate& date)
{
    for (const TEra& era : kEras) {
        // Compared as year, then month, then day: 2019-04-30 fails against 2019-05-01 and falls to
        // the era of 1989.
        if (std::tie(date.Year, date.Month, date.Day) >= std::tie(era.Year, era.Month, era.Day))
            return &era;
    }
    return nullptr;
}

QString TwoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

bool StartsWithNoCase(QStringView text, qsizetype pos, QStringView word)
{
    return text.sliced(pos).startsWith(word, Qt::CaseInsensitive);
}

// Builds the text by walking a format; the letters C and T and long runs of D call Append again
// with a fixed format, whose output joins the same FResult.
class TDateTimeFormatter {
public:
    explicit TDateTimeFormatter(TDateTime value) : FParts(Decode(value)) {}

    QString Result() const { return FResult; }

    void Append(QStringView format)
    {
        // The last letter token tells minutes from months: an M after an H means minutes, whatever
        // separators or quoted text lie between. It is local, so a nested format starts afresh.
        char16_t lastToken = 0;
        qsizetype i = 0;
        while (i < format.size()) {
            const QChar c = format[i];
            char16_t token = c.toUpper().unicode();
            const bool letter = token >= u'A' && token <= u'Z';
            if (letter) {
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                // Stores N after the change, so in "h:mm mm" the second run is the month.
                lastToken = token;
            }
            // A run of one letter in either case is a single token, its length choosing the form;
            // other characters are taken one by one.
            const qsizetype count = letter ? RunLength(format, i) : 1;
            switch (token) {
            case u'C':
                AppendDateAndTime();
                break;
            case u'D':
                AppendDay(count);
                break;
            case u'E':
                AppendEraYear(count);
                break;
            case u'G':
                AppendEra(count);
                break;
            case u'M':
                AppendMonth(count);
                break;
            case u'Y':
                FResult += count <= 2 ? TwoDigits(FParts.Date.Year % 100)
                                      : QString::number(FParts.Date.Year).rightJustified(4, u'0');
                break;
            case u'H': {
                int hour = FParts.Hour;
                // With am/pm ahead, hours 0 and 12 show as 12 and 13 as 1.
                if (TwelveHourClockFollows(format, i + count))
                    hour = hour % 12 == 0 ? 12 : hour % 12;
                FResult += count == 1 ? QString::number(hour) : TwoDigits(hour);
                break;
            }
            case u'N':
                FResult += count == 1 ? QString::number(FParts.Minute) : TwoDigits(FParts.Minute);
                break;
            case u'S':
                FResult += count == 1 ? QString::number(FParts.Second) : TwoDigits(FParts.Second);
                break;
            case u'Z':
                FResult += count == 1 ? QString::number(FParts.MSec)
                                      : QString::number(FParts.MSec).rightJustified(3, u'0');
                break;
            case u'T':
                Append(count == 1 ? ShortTimeFormatText : LongTimeFormatText);
                break;
            case u'A':
                // The characters used need not match the run length: am/pm is a run of 1 but takes
                // 5. So i is advanced at once and the common step is skipped.
                i += AppendAmPmOrWeekDay(format, i);
                continue;
            case u'/':
                FResult += DateSeparator;
                break;
            case u':':
                FResult += TimeSeparator;
                break;
            case u'"':
            case u'\'': {
                // Only the same kind of quote closes, so the other kind can stand inside. An
                // unclosed quote takes the rest of the format.
                const qsizetype close = format.indexOf(c, i + 1);
                const qsizetype end = close < 0 ? format.size() : close;
                FResult += format.sliced(i + 1, end - i - 1);
                i = close < 0 ? end : end + 1;
                continue;
            }
            default:
                // Unknown letters are copied as the whole run, because the step below skips count
                // characters.
                FResult += letter ? format.sliced(i, count).toString() : QString(c);
                break;
            }
            i += count;
        }
    }

private:
    static qsizetype RunLength(QStringView format, qsizetype start)
    {
        const QChar first = format[start].toUpper();
        qsizetype end = start + 1;
        while (end < format.size() && format[end].toUpper() == first)
            ++end;
        return end - start;
    }

    // The am/pm specifier at Pos, or an empty view.
    static QStringView AmPmSpecifier(QStringView format, qsizetype pos)
    {
        for (QStringView word : {u"am/pm", u"a/p", u"ampm"}) {
            if (StartsWithNoCase(format, pos, word))
                return format.sliced(pos, word.size());
        }
        return {};
    }

    // Whether an am/pm specifier follows before the next hour, quoted text not counting.
    static bool TwelveHourClockFollows(QStringView format, qsizetype from)
    {
        QChar quote;
        for (qsizetype i = from; i < format.size(); ++i) {
            const QChar c = format[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'h' || c == u'H') {
                // The specifier belongs to the nearest hour before it: in "h h am/pm" only the
                // second uses twelve hours.
                return false;
            } else if (!AmPmSpecifier(format, i).isEmpty()) {
                return true;
            }
        }
        return false;
    }

    // Appends what the "a" at Pos begins; answers the characters used.
    qsizetype AppendAmPmOrWeekDay(QStringView format, qsizetype pos)
    {
        const bool morning = FParts.Hour < 12;
        const QStringView amPm = AmPmSpecifier(format, pos);
        // The three specifiers differ in length, so the size tells which was found. The second
        // slice starts at 3 to skip "am" and the slash.
        if (amPm.size() == 5) { // am/pm in the specifier's own letters
            FResult += morning ? amPm.sliced(0, 2) : amPm.sliced(3, 2);
            return 5;
        }
        if (amPm.size() == 3) { // a/p
            FResult += morning ? amPm[0] : amPm[2];
            return 3;
        }
        if (amPm.size() == 4) {
            FResult += morning ? TimeAMText : TimePMText;
            return 4;
        }
        // Tested before the shorter "aaa", which would match here too and leave one letter over.
        if (StartsWithNoCase(format, pos, u"aaaa")) {
            FResult += LongDayName(FParts.WeekDay);
            return 4;
        }
        if (StartsWithNoCase(format, pos, u"aaa")) {
            FResult += ShortDayName(FParts.WeekDay);
            return 3;
        }
        FResult += format[pos];
        return 1;
    }

    void AppendDateAndTime()
    {
        Append(ShortDateFormatText);
        // Milliseconds do not count: half a second after midnight shows the date alone.
        if (FParts.Hour != 0 || FParts.Minute != 0 || FParts.Second != 0) {
            FResult += u' ';
            Append(LongTimeFormatText);
        }
    }

    void AppendDay(qsizetype count)
    {
        // Five letters and more stand for whole formats, in which mm is the month, as no h
        // precedes it.
        switch (count) {
        case 1:
            FResult += QString::number(FParts.Date.Day);
            break;
        case 2:
            FResult += TwoDigits(FParts.Date.Day);
            break;
        case 3:
            FResult += ShortDayName(FParts.WeekDay);
            break;
        case 4:
            FResult += LongDayName(FParts.WeekDay);
            break;
        case 5:
            Append(ShortDateFormatText);
            break;
        default:
            Append(LongDateFormatText);
            break;
        }
    }

    void AppendMonth(qsizetype count)
    {
        if (count <= 2)
            FResult += count == 1 ? QString::number(FParts.Date.Month) : TwoDigits(FParts.Date.Month);
        else
            FResult += MonthName(FParts.Date.Month);
    }

    // Before the first era the year counts as it is.
    void AppendEraYear(qsizetype count)
    {
        const TEra* era = FParts.Valid ? EraOf(FParts.Date) : nullptr;
        // The first year of an era is 1: 2019-05-01 gives 1, the day before gives 31.
        const int year = era ? FParts.Date.Year - era->Year + 1 : FParts.Date.Year;
        FResult += count == 1 ? QString::number(year) : TwoDigits(year);
    }

    void AppendEra(qsizetype count)
    {
        const TEra* era = FParts.Valid ? EraOf(FParts.Date) : nullptr;
        if (!era)
            return;
        const QString name = QString::fromUtf16(era->Name);
        FResult += count == 1 ? name.left(1) : name;
    }

    TDateTimeParts FParts;
    QString FResult;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value)
{
    TDateTimeFormatter formatter(value);
    // An empty format would yield no text, so it is taken as "c".
    formatter.Append(format.isEmpty() ? QStringView(u"c") : QStringView(format));
    return formatter.Result();
}

QString DateTimeToStr(TDateTime value)
{
    return FormatDateTime(QStringLiteral("c"), value);
}

} // namespace vcl

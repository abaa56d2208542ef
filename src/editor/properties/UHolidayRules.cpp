#include "editor/properties/UHolidayRules.h"

#include <QDate>

#include <map>

namespace {

constexpr int FirstYear = 1948;
const QDate LawInForce(1948, 7, 20);
const QDate SubstitutesFrom(1973, 4, 12);
const QDate CitizensHolidayFrom(1985, 12, 27);
constexpr int NewRulesFrom = 2007;

// A holiday on a fixed date (Day > 0) or on the Nth Monday of its month (Nth > 0), in
// the years From to To.
struct TRule {
    const char16_t* Name;
    int Month;
    int Day;
    int Nth;
    int From;
    int To;
};

constexpr int Always = 9999;

const TRule Rules[] = {
    {u"元日", 1, 1, 0, FirstYear, Always},
    {u"成人の日", 1, 15, 0, FirstYear, 1999},
    {u"成人の日", 1, 0, 2, 2000, Always},
    {u"建国記念の日", 2, 11, 0, 1967, Always},
    {u"天皇誕生日", 4, 29, 0, FirstYear, 1988},
    {u"天皇誕生日", 12, 23, 0, 1989, 2018},
    {u"天皇誕生日", 2, 23, 0, 2020, Always},
    {u"昭和の日", 4, 29, 0, 2007, Always},
    {u"みどりの日", 4, 29, 0, 1989, 2006},
    {u"みどりの日", 5, 4, 0, 2007, Always},
    {u"憲法記念日", 5, 3, 0, FirstYear, Always},
    {u"こどもの日", 5, 5, 0, FirstYear, Always},
    {u"海の日", 7, 20, 0, 1996, 2002},
    {u"海の日", 7, 0, 3, 2003, 2019},
    {u"海の日", 7, 0, 3, 2022, Always},
    {u"山の日", 8, 11, 0, 2016, 2019},
    {u"山の日", 8, 11, 0, 2022, Always},
    {u"敬老の日", 9, 15, 0, 1966, 2002},
    {u"敬老の日", 9, 0, 3, 2003, Always},
    {u"体育の日", 10, 10, 0, 1966, 1999},
    {u"体育の日", 10, 0, 2, 2000, 2019},
    {u"スポーツの日", 10, 0, 2, 2022, Always},
    {u"文化の日", 11, 3, 0, FirstYear, Always},
    {u"勤労感謝の日", 11, 23, 0, FirstYear, Always},
};

// Days of one year only: the moved holidays of 2020 and 2021 and the single holidays.
struct TSingleDay {
    const char16_t* Name;
    int Year;
    int Month;
    int Day;
};

const TSingleDay SingleDays[] = {
    {u"海の日", 2020, 7, 23},
    {u"スポーツの日", 2020, 7, 24},
    {u"山の日", 2020, 8, 10},
    {u"海の日", 2021, 7, 22},
    {u"スポーツの日", 2021, 7, 23},
    {u"山の日", 2021, 8, 8},
    {u"皇太子明仁親王の結婚の儀", 1959, 4, 10},
    {u"昭和天皇の大喪の礼", 1989, 2, 24},
    {u"即位礼正殿の儀", 1990, 11, 12},
    {u"皇太子徳仁親王の結婚の儀", 1993, 6, 9},
    {u"天皇の即位の日", 2019, 5, 1},
    {u"即位礼正殿の儀", 2019, 10, 22},
};

// The equinox day of a year: INT(base + 0.242194 (Y - 1980) - INT((Y - offset) / 4)),
// INT cutting towards zero.
int EquinoxDay(int year, bool spring)
{
    double base = 0;
    int offset = 1980;
    if (year < 1980) {
        base = spring ? 20.8357 : 23.2588;
        offset = 1983;
    } else if (year < 2100) {
        base = spring ? 20.8431 : 23.2488;
    } else {
        base = spring ? 21.8510 : 24.2488;
    }
    const double value = base + 0.242194 * (year - 1980) - static_cast<int>((year - offset) / 4.0);
    return static_cast<int>(value);
}

QDate NthMonday(int year, int month, int nth)
{
    QDate date(year, month, 1);
    while (date.dayOfWeek() != Qt::Monday)
        date = date.addDays(1);
    return date.addDays(7 * (nth - 1));
}

QString Entry(const QDate& date, const QString& name, const char* flag)
{
    return QStringLiteral("%1/%2/%3,%4,%5")
        .arg(date.year())
        .arg(date.month())
        .arg(date.day())
        .arg(name, QLatin1String(flag));
}

QStringList MakeHolidays()
{
    // The national holidays named by the law.
    std::map<QDate, QString> named;
    const auto add = [&named](const QDate& date, const QString& name) {
        if (date >= LawInForce)
            named.emplace(date, name);
    };
    for (int year = FirstYear; year <= LastHolidayYear; ++year) {
        for (const TRule& rule : Rules)
            if (year >= rule.From && year <= rule.To)
                add(rule.Day > 0 ? QDate(year, rule.Month, rule.Day) : NthMonday(year, rule.Month, rule.Nth),
                    QString::fromUtf16(rule.Name));
        add(QDate(year, 3, EquinoxDay(year, true)), QStringLiteral("春分の日"));
        add(QDate(year, 9, EquinoxDay(year, false)), QStringLiteral("秋分の日"));
    }
    for (const TSingleDay& day : SingleDays)
        add(QDate(day.Year, day.Month, day.Day), QString::fromUtf16(day.Name));

    std::map<QDate, QString> all = named;
    std::map<QDate, QString> ordinary;
    for (const auto& [date, name] : named) {
        if (date.dayOfWeek() != Qt::Sunday)
            continue;
        if (date < SubstitutesFrom) {
            const QDate monday = date.addDays(1);
            if (!named.count(monday))
                ordinary.emplace(monday, QStringLiteral("平日"));
            continue;
        }
        // From 2007 the next day that is no holiday; before, the Monday unless it is one.
        QDate substitute = date.addDays(1);
        if (date.year() >= NewRulesFrom)
            while (named.count(substitute))
                substitute = substitute.addDays(1);
        if (!named.count(substitute))
            all.emplace(substitute, QStringLiteral("振替休日"));
    }
    // A day between two national holidays.
    for (const auto& [date, name] : named) {
        const QDate between = date.addDays(1);
        if (between < CitizensHolidayFrom || !named.count(between.addDays(1)) || all.count(between))
            continue;
        if (between.year() < NewRulesFrom && between.dayOfWeek() == Qt::Sunday)
            continue;
        all.emplace(between, QStringLiteral("国民の休日"));
    }
    QStringList entries;
    std::map<QDate, QString> merged;
    for (const auto& [date, name] : all)
        merged.emplace(date, Entry(date, name, "0"));
    for (const auto& [date, name] : ordinary)
        merged.emplace(date, Entry(date, name, "1"));
    for (const auto& [date, entry] : merged)
        entries << entry;
    return entries;
}

} // namespace

const QStringList& JapaneseHolidays()
{
    static const QStringList entries = MakeHolidays();
    return entries;
}

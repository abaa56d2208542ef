// Writes the date dialog's holiday list from the readable rules of the law
// (data/holidays/rules.txt; the file says what each line means): one line a day,
// "Y/M/D,name,0" for a holiday and "Y/M/D,平日,1" for a Monday that the substitute rule
// must leave black, in date order, UTF-8.
// Usage: make_holidays RULES OUTPUT

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

struct TYears {
    int From = 0;
    int To = 9999;
    bool Contains(int year) const { return year >= From && year <= To; }
};

struct TFixed {
    int Month, Day, Nth;
    TYears Years;
    QString Name;
};

struct TEquinox {
    bool Spring;
    TYears Years;
    double Base;
    int Offset;
};

struct TRules {
    QDate Law;
    int Last = 0;
    std::vector<TFixed> Holidays;
    std::vector<std::pair<QDate, QString>> Singles;
    std::vector<TEquinox> Equinoxes;
    QDate SubstitutesFrom;
    int NextFreeFrom = 0;
    QDate BetweenFrom;
};

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

QDate DateOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    const QDate date = parts.size() == 3 ? QDate(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QDate();
    if (!date.isValid())
        Fail(QStringLiteral("not a date: ") + text);
    return date;
}

TYears YearsOf(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        Fail(QStringLiteral("not a range of years: ") + text);
    TYears years;
    years.From = parts[0].toInt();
    if (!parts[1].isEmpty())
        years.To = parts[1].toInt();
    return years;
}

TRules ReadRules(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail(QStringLiteral("cannot read ") + fileName);
    TRules rules;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString& kind = f[0];
        const auto need = [&f, &line](int count) {
            if (f.size() != count)
                Fail(QStringLiteral("wrong number of fields: ") + line);
        };
        if (kind == QLatin1String("law")) {
            need(2);
            rules.Law = DateOf(f[1]);
        } else if (kind == QLatin1String("last")) {
            need(2);
            rules.Last = f[1].toInt();
        } else if (kind == QLatin1String("fixed")) {
            need(4);
            const QDate day = DateOf(QStringLiteral("2000/") + f[1]);
            rules.Holidays.push_back({day.month(), day.day(), 0, YearsOf(f[2]), f[3]});
        } else if (kind == QLatin1String("monday")) {
            need(5);
            rules.Holidays.push_back({f[1].toInt(), 0, f[2].toInt(), YearsOf(f[3]), f[4]});
        } else if (kind == QLatin1String("single")) {
            need(3);
            rules.Singles.emplace_back(DateOf(f[1]), f[2]);
        } else if (kind == QLatin1String("equinox")) {
            need(5);
            rules.Equinoxes.push_back({f[1] == QLatin1String("spring"), YearsOf(f[2]), f[3].toDouble(), f[4].toInt()});
        } else if (kind == QLatin1String("substitute")) {
            need(2);
            rules.SubstitutesFrom = DateOf(f[1]);
        } else if (kind == QLatin1String("nextfree")) {
            need(2);
            rules.NextFreeFrom = f[1].toInt();
        } else if (kind == QLatin1String("between")) {
            need(2);
            rules.BetweenFrom = DateOf(f[1]);
        } else {
            Fail(QStringLiteral("unknown rule: ") + line);
        }
    }
    if (!rules.Law.isValid() || rules.Last == 0 || !rules.SubstitutesFrom.isValid() || !rules.BetweenFrom.isValid())
        Fail(QStringLiteral("law, last, substitute and between are required"));
    return rules;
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
    return QStringLiteral("%1/%2/%3,%4,%5").arg(date.year()).arg(date.month()).arg(date.day()).arg(name, QLatin1String(flag));
}

QStringList MakeEntries(const TRules& rules)
{
    std::map<QDate, QString> named;
    const auto add = [&named, &rules](const QDate& date, const QString& name) {
        if (date >= rules.Law && date.year() <= rules.Last)
            named.emplace(date, name);
    };
    for (int year = rules.Law.year(); year <= rules.Last; ++year) {
        for (const TFixed& holiday : rules.Holidays)
            if (holiday.Years.Contains(year))
                add(holiday.Day > 0 ? QDate(year, holiday.Month, holiday.Day)
                                    : NthMonday(year, holiday.Month, holiday.Nth),
                    holiday.Name);
        for (const TEquinox& equinox : rules.Equinoxes)
            if (equinox.Years.Contains(year)) {
                const double value = equinox.Base + 0.242194 * (year - 1980)
                                     - static_cast<int>((year - equinox.Offset) / 4.0);
                add(QDate(year, equinox.Spring ? 3 : 9, static_cast<int>(value)),
                    equinox.Spring ? QStringLiteral("春分の日") : QStringLiteral("秋分の日"));
            }
    }
    for (const auto& [date, name] : rules.Singles)
        add(date, name);

    std::map<QDate, QString> entries;
    for (const auto& [date, name] : named)
        entries.emplace(date, Entry(date, name, "0"));
    for (const auto& [date, name] : named) {
        if (date.dayOfWeek() != Qt::Sunday)
            continue;
        QDate next = date.addDays(1);
        if (date < rules.SubstitutesFrom) {
            if (!named.count(next))
                entries.emplace(next, Entry(next, QStringLiteral("平日"), "1"));
            continue;
        }
        if (date.year() >= rules.NextFreeFrom)
            while (named.count(next))
                next = next.addDays(1);
        if (!named.count(next))
            entries.emplace(next, Entry(next, QStringLiteral("振替休日"), "0"));
    }
    for (const auto& [date, name] : named) {
        const QDate between = date.addDays(1);
        if (between < rules.BetweenFrom || !named.count(between.addDays(1)) || entries.count(between))
            continue;
        if (between.year() < rules.NextFreeFrom && between.dayOfWeek() == Qt::Sunday)
            continue;
        entries.emplace(between, Entry(between, QStringLiteral("国民の休日"), "0"));
    }
    QStringList lines;
    for (const auto& [date, entry] : entries)
        lines << entry;
    return lines;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_holidays RULES OUTPUT\n");
        return 2;
    }
    try {
        const QStringList lines = MakeEntries(ReadRules(QString::fromLocal8Bit(argv[1])));
        QFile out(QString::fromLocal8Bit(argv[2]));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Fail(QStringLiteral("cannot write ") + out.fileName());
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_holidays: %s\n", e.what());
        return 1;
    }
    return 0;
}

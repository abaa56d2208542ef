/*
 * Loads the embedded holiday text on the first request and hands out its non-empty lines as one
 * list shared by later calls.
 */
#include "editor/properties/UHolidayRules.h"

#include <QFile>

namespace {

QStringList ReadHolidays()
{
    QFile file(QStringLiteral(":/resources/HOLIDAYS"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

const QStringList& JapaneseHolidays()
{
    static const QStringList entries = ReadHolidays();
    return entries;
}

#pragma once
// The Japanese holidays by the law, as holiday entries of TExCalendar ("Y/M/D,name,0"),
// one a day, each with its year, for 1948 (from 20 July, when the law came into force)
// to 2150: written at build time from the rules of data/holidays/rules.txt and embedded
// in the program as ":/resources/HOLIDAYS". Before substitute holidays existed (12 April
// 1973) a Monday after a Sunday holiday has the entry "Y/M/D,平日,1", which keeps it black.

#include <QStringList>

// The entries in date order, read once; none when the program was built without them.
const QStringList& JapaneseHolidays();

#pragma once
// The Japanese holidays by the law, as holiday entries of TExCalendar ("Y/M/D,name,0"),
// one a day, each with its year, for 1948 (from 20 July, when the law came into force)
// to 2150: the named holidays with the years each rule held, the equinoxes by their
// approximation, 振替休日 and 国民の休日. Before substitute holidays existed (12 April
// 1973) a Monday after a Sunday holiday gets an entry "Y/M/D,平日,1", which keeps it
// black.

#include <QStringList>

// The entries in date order; made once.
const QStringList& JapaneseHolidays();

// The last year the entries cover.
inline constexpr int LastHolidayYear = 2150;

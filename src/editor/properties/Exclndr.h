#pragma once
// TExCalendar: the month grid of the date dialog. Over the platform's calendar it adds
// Japanese weekday headers (or WeekStr), weekend colours, a list of holidays and the
// colours of the header and of the selected day.
//
// A holiday entry is a line of comma-separated fields: the date "Y/M/D" (year 0: every
// year), the name, a flag ("1" draws the day black as an ordinary day, anything else
// red), then the years in which the entry does not apply. The list is kept sorted and
// without duplicates; lookups go through an index by month and day built when it
// changes, in list order.

#include "platform/core/StringList.h"
#include "platform/ui/Calendar.h"

#include <map>
#include <vector>

class TExCalendar : public vcl::TCalendar {
    Q_OBJECT
    VCL_CLASS(TExCalendar, vcl::TCalendar)

    // The day states of LookupHoliday and GetDayState.
    enum TDayState { dsNone = 0, dsHoliday = 1, dsOrdinary = 2, dsUnnamed = 3 };

    explicit TExCalendar(vcl::TComponent* owner);

    vcl::TStrings* Holidays() { return &FHolidays; }
    void SetHolidays(const vcl::TStrings* value);
    vcl::TStrings* WeekStr() { return &FWeekStr; }
    void SetWeekStr(const vcl::TStrings* value);
    vcl::TColor WeekCol() const { return FWeekCol; }
    void SetWeekCol(vcl::TColor value);
    vcl::TColor FocusCol() const { return FFocusCol; }
    void SetFocusCol(vcl::TColor value);
    bool ColoredWeek() const { return FColoredWeek; }
    void SetColoredWeek(bool value);

    // The state of the day by the list alone, and the name of the entry that gave it.
    int LookupHoliday(int year, int month, int day, QString& name) const;
    // LookupHoliday, and a Monday after a Sunday holiday becomes "振替休日"; 0 for a
    // date that does not exist.
    int GetDayState(int year, int month, int day, QString& name) const;
    // The day number shown in a cell of the month shown (weeks from Sunday), 0 for none.
    int DayAtCell(int column, int row) const;

    // The date of the last clicked cell and whether the click hit a day.
    int ClickedYear() const { return FClickedYear; }
    int ClickedMonth() const { return FClickedMonth; }
    int ClickedDay() const { return FClickedDay; }
    bool ClickedOnDay() const { return FClickedOnDay; }

protected:
    void DrawCell(int column, int row, const vcl::TRect& rect, bool selected) override;
    void CellClicked(int column, int row) override;

private:
    struct TEntry {
        int Year = 0;
        QString Name;
        bool Ordinary = false;
        std::vector<int> Exceptions;
    };
    void HolidaysChanged();

    vcl::TStringList FHolidays;
    vcl::TStringList FWeekStr;
    // The parsed entries of each (month, day), in list order.
    std::map<std::pair<int, int>, std::vector<TEntry>> FIndex;
    vcl::TColor FWeekCol = 0xC0C0C0;
    vcl::TColor FFocusCol = 0x008080;
    bool FColoredWeek = true;
    int FClickedYear = 0;
    int FClickedMonth = 0;
    int FClickedDay = 0;
    bool FClickedOnDay = false;
};

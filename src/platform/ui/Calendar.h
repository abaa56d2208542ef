#pragma once
// TCalendar: a month as a painted grid of seven columns and seven rows: a header row of
// weekday names and up to six rows of days, the selected day marked. Year, Month and
// Day set the date (a date that does not exist raises EConvertError and keeps the one
// shown); StartOfWeek is the weekday of the first column (0 Sunday ... 6 Saturday).
// A click on a day and the arrow keys select; every change of the date fires
// OnChange. Descendants paint the cells through DrawCell.

#include "platform/core/Events.h"
#include "platform/ui/Control.h"

namespace vcl {

class TCalendar : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TCalendar, TCustomControl)

    // 320 x 120, today's date, weeks from Sunday.
    explicit TCalendar(TComponent* owner);

    int Year() const { return FYear; }
    void SetYear(int value);
    int Month() const { return FMonth; }
    void SetMonth(int value);
    int Day() const { return FDay; }
    void SetDay(int value);
    int StartOfWeek() const { return FStartOfWeek; }
    // 0 (Sunday) to 6 (Saturday).
    void SetStartOfWeek(int value);
    // The days of the month shown.
    int DaysThisMonth() const;

    // The day a cell shows (Row 1 is the first week), 0 for none.
    virtual int CellDay(int column, int row) const;
    // The cell of Day in the month shown.
    void DayCell(int day, int& column, int& row) const;
    // The cell's rectangle in the control's pixels.
    TRect CellRect(int column, int row) const;
    // The cell at a point, false outside the grid.
    bool CellAt(const QPoint& point, int& column, int& row) const;
    // The selected cell.
    int SelectedColumn() const;
    int SelectedRow() const;

    TNotifyEvent OnChange;

protected:
    // Paints one cell: the header row a weekday name, the day rows their day numbers
    // centred, the selected cell in the highlight colour.
    virtual void DrawCell(int column, int row, const TRect& rect, bool selected);
    // The weekday name of a column ("日" ... "土" from StartOfWeek).
    QString WeekdayName(int column) const;
    // Selects a day from the mouse (OnChange when it changed).
    virtual void CellClicked(int column, int row);

    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(int& key, TShiftState shift) override;

private:
    // Sets the date when it exists; raises EConvertError otherwise.
    void ChangeDate(int year, int month, int day);
    // The column of the month's first day.
    int FirstColumn() const;

    int FYear = 2000;
    int FMonth = 1;
    int FDay = 1;
    int FStartOfWeek = 0;
};

} // namespace vcl

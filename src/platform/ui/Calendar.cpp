/*
 * Shows one month as a grid and lets the user pick a day by mouse or arrow keys. The setters,
 * clicks and keys all go through ChangeDate, which checks the date, stores it, asks for a repaint
 * and fires OnChange. FirstColumn ties days to cells: CellDay maps a cell to its day and DayCell
 * maps a day back to its cell. Painting and hit testing both build on that layout.
 */
#include "platform/ui/Calendar.h"

#include "platform/core/Exceptions.h"

#include <QDate>

namespace vcl {

namespace {

constexpr int Columns = 7;
constexpr int Rows = 7;
const char16_t* const WeekdayNames[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

int DaysIn(int year, int month)
{
    // QDate takes care of leap years: 29 for February 2024, 28 for February 2023.
    return QDate(year, month, 1).daysInMonth();
}

} // namespace

VCL_DEFINE_CLASS(TCalendar, "TCalendar")

TCalendar::TCalendar(TComponent* owner) : TCustomControl(owner)
{
    resize(320, 120);
    // Lets the calendar take the focus by click and by Tab, which the arrow keys need.
    setFocusPolicy(Qt::StrongFocus);
    const QDate today = QDate::currentDate();
    FYear = today.year();
    FMonth = today.month();
    FDay = today.day();
}

void TCalendar::ChangeDate(int year, int month, int day)
{
    // Checked before anything is stored, so a failed change leaves the old date whole. The day is
    // not adjusted: with January 31 shown, SetMonth(2) asks for February 31 and raises.
    if (!QDate::isValid(year, month, day))
        throw EConvertError(QStringLiteral("'%1/%2/%3' is not a valid date").arg(year).arg(month).arg(day));
    if (year == FYear && month == FMonth && day == FDay)
        return;
    FYear = year;
    FMonth = month;
    FDay = day;
    update();
    // Called last, so the handler already reads the new date. Setting the date already shown
    // returns earlier and fires nothing.
    if (OnChange)
        OnChange(this);
}

void TCalendar::SetYear(int value)
{
    ChangeDate(value, FMonth, FDay);
}

void TCalendar::SetMonth(int value)
{
    ChangeDate(FYear, value, FDay);
}

void TCalendar::SetDay(int value)
{
    ChangeDate(FYear, FMonth, value);
}

void TCalendar::SetStartOfWeek(int value)
{
    // Values out of range are ignored without an exception. The date stays the same, so OnChange
    // is not fired.
    if (value < 0 || value > 6 || value == FStartOfWeek)
        return;
    FStartOfWeek = value;
    update();
}

int TCalendar::DaysThisMonth() const
{
    return DaysIn(FYear, FMonth);
}

int TCalendar::FirstColumn() const
{
    // QDate: Monday 1 ... Sunday 7; the grid's weekdays run Sunday 0 ... Saturday 6.
    const int weekday = QDate(FYear, FMonth, 1).dayOfWeek() % 7;
    // Adding Columns keeps the remainder from going negative. With weeks from Monday (1), a month
    // starting on Sunday (0) gives (0 - 1 + 7) % 7 = 6, the last column.
    return (weekday - FStartOfWeek + Columns) % Columns;
}

int TCalendar::CellDay(int column, int row) const
{
    if (row < 1 || row >= Rows || column < 0 || column >= Columns)
        return 0;
    // If the month starts in column 3, row 1 column 3 gives day 1, while row 1 column 0 gives -2
    // and so counts as empty.
    const int day = (row - 1) * Columns + column - FirstColumn() + 1;
    return day >= 1 && day <= DaysThisMonth() ? day : 0;
}

void TCalendar::DayCell(int day, int& column, int& row) const
{
    // The inverse of CellDay. The latest possible cell is day 31 of a month starting in column 6:
    // index 36, so column 1, row 6, which is why six rows of days are enough.
    const int index = day - 1 + FirstColumn();
    column = index % Columns;
    row = index / Columns + 1;
}

int TCalendar::SelectedColumn() const
{
    int column = 0;
    int row = 0;
    DayCell(FDay, column, row);
    return column;
}

int TCalendar::SelectedRow() const
{
    int column = 0;
    int row = 0;
    DayCell(FDay, column, row);
    return row;
}

TRect TCalendar::CellRect(int column, int row) const
{
    // Multiplying before dividing spreads the leftover pixels and leaves no gaps: at width 320 the
    // first columns run 0 to 45 and 45 to 91, and the last ends exactly at 320.
    const int left = column * width() / Columns;
    const int right = (column + 1) * width() / Columns;
    const int top = row * height() / Rows;
    const int bottom = (row + 1) * height() / Rows;
    return TRect{left, top, right, bottom};
}

bool TCalendar::CellAt(const QPoint& point, int& column, int& row) const
{
    // Outside the control column and row are left untouched, so callers must test the answer
    // first.
    if (!rect().contains(point))
        return false;
    column = std::min(Columns - 1, point.x() * Columns / std::max(1, width()));
    row = std::min(Rows - 1, point.y() * Rows / std::max(1, height()));
    return true;
}

QString TCalendar::WeekdayName(int column) const
{
    // Wraps past Saturday: with StartOfWeek 1, column 6 gives index 0, Sunday. The column must not
    // be negative.
    return QString::fromUtf16(WeekdayNames[(column + FStartOfWeek) % Columns]);
}

void TCalendar::DrawCell(int column, int row, const TRect& rect, bool selected)
{
    TCanvas& canvas = *Canvas();
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(selected ? clHighlight : clWindow);
    canvas.FillRect(rect);
    canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
    // A cell without a day gets an empty text, but its background has already been filled, so an
    // old number does not remain there.
    const QString text = row == 0 ? WeekdayName(column) : CellDay(column, row) ? QString::number(CellDay(column, row))
                                                                               : QString();
    canvas.Brush()->SetStyle(TBrushStyle::bsClear);
    canvas.TextRect(rect, (rect.Left + rect.Right - canvas.TextWidth(text)) / 2,
                    (rect.Top + rect.Bottom - canvas.TextHeight(text)) / 2, text);
}

void TCalendar::Paint()
{
    const int selectedColumn = SelectedColumn();
    const int selectedRow = SelectedRow();
    // Row 0 is the header. The selected row is at least 1, so a weekday name is never highlighted.
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            DrawCell(column, row, CellRect(column, row), row == selectedRow && column == selectedColumn);
}

void TCalendar::CellClicked(int column, int row)
{
    // Day 0 means a header or empty cell, and clicking it does nothing. CellDay is virtual, so an
    // override also decides what a click selects.
    if (const int day = CellDay(column, row))
        SetDay(day);
}

void TCalendar::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    int column = 0;
    int row = 0;
    if (button == TMouseButton::mbLeft && CellAt(QPoint(x, y), column, row))
        CellClicked(column, row);
}

void TCalendar::KeyDown(int& key, TShiftState shift)
{
    int step = 0;
    switch (key) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    case Qt::Key_Up: step = -Columns; break;
    case Qt::Key_Down: step = Columns; break;
    default: TCustomControl::KeyDown(key, shift); return;
    }
    // Marks the arrow key as used even when the move is refused below: Up on day 3 gives -4 and
    // leaves the selection where it is.
    key = 0;
    // The arrows stay inside the month shown.
    const int day = FDay + step;
    if (day >= 1 && day <= DaysThisMonth())
        SetDay(day);
}

} // namespace vcl

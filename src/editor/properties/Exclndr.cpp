#include "editor/properties/Exclndr.h"

#include <QDate>

namespace {

constexpr vcl::TColor SundayColor = 0x0000FF;
constexpr vcl::TColor SaturdayColor = 0xFF0000;
constexpr vcl::TColor HolidayColor = 0x0000FF;
const char16_t* const JapaneseWeekdays[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};

// Field N of a comma-separated line; empty when missing.
QString Field(const QStringList& fields, int n)
{
    return n < fields.size() ? fields[n] : QString();
}

} // namespace

VCL_DEFINE_CLASS(TExCalendar, "TExCalendar")

TExCalendar::TExCalendar(vcl::TComponent* owner) : vcl::TCalendar(owner)
{
    FHolidays.SetDuplicates(vcl::TDuplicates::dupIgnore);
    FHolidays.SetSorted(true);
    FHolidays.OnChange = [this](vcl::TObject*) { HolidaysChanged(); };
    FWeekStr.OnChange = [this](vcl::TObject*) { update(); };
}

void TExCalendar::SetHolidays(const vcl::TStrings* value)
{
    FHolidays.Assign(value);
}

void TExCalendar::SetWeekStr(const vcl::TStrings* value)
{
    FWeekStr.Assign(value);
}

void TExCalendar::SetWeekCol(vcl::TColor value)
{
    FWeekCol = value;
    update();
}

void TExCalendar::SetFocusCol(vcl::TColor value)
{
    FFocusCol = value;
    update();
}

void TExCalendar::SetColoredWeek(bool value)
{
    FColoredWeek = value;
    update();
}

void TExCalendar::HolidaysChanged()
{
    FIndex.clear();
    for (int i = 0; i < FHolidays.Count(); ++i) {
        const QStringList fields = FHolidays.Strings(i).split(QLatin1Char(','));
        const QStringList date = Field(fields, 0).split(QLatin1Char('/'));
        if (date.size() != 3)
            continue;
        TEntry entry;
        entry.Year = date[0].trimmed().toInt();
        const int month = date[1].trimmed().toInt();
        const int day = date[2].trimmed().toInt();
        entry.Name = Field(fields, 1);
        entry.Ordinary = Field(fields, 2) == QLatin1String("1");
        for (int n = 3; n < fields.size(); ++n)
            entry.Exceptions.push_back(fields[n].trimmed().toInt());
        FIndex[{month, day}].push_back(std::move(entry));
    }
    update();
}

int TExCalendar::LookupHoliday(int year, int month, int day, QString& name) const
{
    const auto found = FIndex.find({month, day});
    if (found == FIndex.end())
        return dsNone;
    for (const TEntry& entry : found->second) {
        if (entry.Year != 0 && entry.Year != year)
            continue;
        name = entry.Name;
        if (entry.Exceptions.empty()) {
            if (entry.Name.isEmpty())
                return dsUnnamed;
            return entry.Ordinary ? dsOrdinary : dsHoliday;
        }
        if (std::find(entry.Exceptions.begin(), entry.Exceptions.end(), year) != entry.Exceptions.end())
            continue;
        return entry.Ordinary ? dsOrdinary : dsHoliday;
    }
    return dsNone;
}

int TExCalendar::GetDayState(int year, int month, int day, QString& name) const
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return dsNone;
    const int state = LookupHoliday(year, month, day, name);
    if (state != dsNone || date.dayOfWeek() != Qt::Monday)
        return state;
    const QDate sunday = date.addDays(-1);
    QString sundayName;
    if (LookupHoliday(sunday.year(), sunday.month(), sunday.day(), sundayName) != dsHoliday)
        return dsNone;
    name = QStringLiteral("振替休日");
    return dsHoliday;
}

int TExCalendar::DayAtCell(int column, int row) const
{
    // W: the weekday of the first day, Sunday 1 ... Saturday 7.
    const int w = QDate(Year(), Month(), 1).dayOfWeek() % 7 + 1;
    const int day = column + 7 * row - w - 5;
    return day >= 1 && day <= DaysThisMonth() ? day : 0;
}

void TExCalendar::DrawCell(int column, int row, const vcl::TRect& rect, bool selected)
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.Font()->SetColor(!FColoredWeek ? vcl::clBlack
                            : column == 0 ? SundayColor
                            : column == 6 ? SaturdayColor
                                          : vcl::clBlack);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    QString text;
    if (row == 0) {
        text = column < FWeekStr.Count() && FWeekStr.Count() > 0 ? FWeekStr.Strings(column)
                                                                 : QString::fromUtf16(JapaneseWeekdays[column]);
        canvas.Brush()->SetColor(FWeekCol);
        canvas.FillRect(rect);
        canvas.Pen()->SetColor(vcl::clBlack);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.MoveTo(rect.Left, rect.Bottom - 1);
        canvas.LineTo(rect.Right, rect.Bottom - 1);
    } else {
        canvas.Brush()->SetColor(selected ? FFocusCol : vcl::clWindow);
        canvas.FillRect(rect);
        if (const int day = DayAtCell(column, row)) {
            QString name;
            const int state = GetDayState(Year(), Month(), day, name);
            if (state == dsHoliday || state == dsUnnamed)
                canvas.Font()->SetColor(HolidayColor);
            else if (state == dsOrdinary)
                canvas.Font()->SetColor(vcl::clBlack);
            text = QString::number(day);
        }
    }
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.TextRect(rect, (rect.Left + rect.Right - canvas.TextWidth(text)) / 2,
                    (rect.Top + rect.Bottom - canvas.TextHeight(text)) / 2, text);
}

void TExCalendar::CellClicked(int column, int row)
{
    vcl::TCalendar::CellClicked(column, row);
    const int day = DayAtCell(column, row);
    FClickedOnDay = day != 0;
    if (FClickedOnDay) {
        FClickedYear = Year();
        FClickedMonth = Month();
        FClickedDay = day;
    }
}

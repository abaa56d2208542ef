/*
 * Drives a calendar control through its setters, its cell lookup and sent mouse and key events,
 * starting from 14 February 2024. The fixture builds that date and counts changes from there.
 * February of a leap year puts the month's end at 29, which the tests use to probe dates and cells
 * that do not exist.
 */
#include "platform/ui/Calendar.h"

#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct CalendarFixture : ::testing::Test {
    CalendarFixture()
    {
        calendar.resize(280, 140);
        // Day 1 exists in every month, so the year and month can change without passing through an
        // invalid date. The handler comes last, which leaves the setup out of the count.
        calendar.SetDay(1);
        calendar.SetYear(2024);
        calendar.SetMonth(2);
        calendar.SetDay(14);
        calendar.OnChange = [this](TObject*) { ++changes; };
    }
    TCalendar calendar{nullptr};
    int changes = 0;
};

} // namespace

TEST_F(CalendarFixture, ADateThatDoesNotExistRaisesAndKeepsTheOneShown)
{
    EXPECT_THROW(calendar.SetDay(30), EConvertError);
    EXPECT_EQ(calendar.Day(), 14);
    calendar.SetDay(29);
    // 29 February does not exist in 2023, so the year is refused. The single change counted is the
    // move to day 29.
    EXPECT_THROW(calendar.SetYear(2023), EConvertError);
    EXPECT_EQ(calendar.Year(), 2024);
    EXPECT_EQ(changes, 1);
}

TEST_F(CalendarFixture, TheGridPlacesTheFirstDayByTheStartOfTheWeek)
{
    // 1 February 2024 is a Thursday.
    EXPECT_EQ(calendar.CellDay(4, 1), 1);
    EXPECT_EQ(calendar.CellDay(3, 1), 0);
    // Four weeks below day 1: 1 + 4 * 7 = 29. The cell after it lies past the month and gives 0.
    EXPECT_EQ(calendar.CellDay(4, 5), 29);
    EXPECT_EQ(calendar.CellDay(5, 5), 0);
    // A week starting on Monday moves Thursday from column 4 to column 3.
    calendar.SetStartOfWeek(1);
    EXPECT_EQ(calendar.CellDay(3, 1), 1);
}

TEST_F(CalendarFixture, AClickOnADayAndTheArrowsSelectWithinTheMonth)
{
    // Row 3 of the Thursday column is 15, so column 2 is 13. That differs from the 14 shown, and
    // the click counts as a change.
    const TRect cell = calendar.CellRect(2, 3);
    const QPoint centre((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    QMouseEvent press(QEvent::MouseButtonPress, centre, calendar.mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&calendar, &press);
    EXPECT_EQ(calendar.Day(), calendar.CellDay(2, 3));
    EXPECT_EQ(changes, 1);
    const struct {
        int Key;
        int Day;
    } steps[] = {{Qt::Key_Right, 14}, {Qt::Key_Down, 21}, {Qt::Key_Left, 20}, {Qt::Key_Up, 13}};
    calendar.SetDay(13);
    for (const auto& step : steps) {
        QKeyEvent key(QEvent::KeyPress, step.Key, Qt::NoModifier);
        QApplication::sendEvent(&calendar, &key);
        EXPECT_EQ(calendar.Day(), step.Day);
    }
    // Beyond the month's end the arrow does nothing.
    calendar.SetDay(28);
    // A week after 28 would be 35, past the 29 days of this month.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&calendar, &down);
    EXPECT_EQ(calendar.Day(), 28);
}

// The date dialog's calendar on the law's holiday list (every holiday of 1948-2150, one
// entry a day): painting a month, and taking the list over.

#include "BenchSupport.h"

#include "editor/properties/Exclndr.h"
#include "editor/properties/UHolidayRules.h"

#include "platform/ui/Application.h"

#include <QImage>

#include <memory>

namespace {

void FillHolidays(TExCalendar& calendar)
{
    // The list is built anew on each call and lives only until the return, so the SetHolidays
    // timing includes filling it as well as handing it over.
    vcl::TStringList list;
    for (const QString& entry : JapaneseHolidays())
        list.Add(entry);
    calendar.SetHolidays(&list);
}

void BM_HolidayCalendar_PaintMonth(benchmark::State& state)
{
    // Declared before the calendar so that it outlives it.
    vcl::TApplication application(nullptr);
    TExCalendar calendar(nullptr);
    calendar.resize(220, 150);
    FillHolidays(calendar);
    // Day 1 exists in every month, so no later change of year or month can meet an invalid date,
    // as day 31 would in September.
    calendar.SetDay(1);
    calendar.SetYear(2026);
    calendar.SetMonth(9);
    QImage target(calendar.size(), QImage::Format_RGB32);
    int month = 0;
    for (auto _ : state) {
        // Runs 1 to 12 and then starts again at 1, so each pass paints a different month from the
        // one before.
        calendar.SetMonth(1 + month++ % 12);
        calendar.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_HolidayCalendar_PaintMonth)->Unit(benchmark::kMillisecond);

void BM_HolidayCalendar_SetHolidays(benchmark::State& state)
{
    vcl::TApplication application(nullptr);
    TExCalendar calendar(nullptr);
    for (auto _ : state)
        FillHolidays(calendar);
    state.counters["entries"] = static_cast<double>(JapaneseHolidays().size());
}
BENCHMARK(BM_HolidayCalendar_SetHolidays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}

#include "draw_calendar.h"

#include <cstdio>

using namespace std::chrono;

namespace {

constexpr int firstTwiceWeeklyDraw = 34;
constexpr sys_days firstDrawDay { 1993y / April / 17 };
constexpr sys_days firstWednesdayDraw { 1993y / December / 8 };

} // namespace

DrawDateInfo DrawDate(int index)
{
    sys_days day;
    if (index < firstTwiceWeeklyDraw) {
        day = firstDrawDay + days { 7 * index };
    } else {
        const int sinceChange = index - firstTwiceWeeklyDraw;
        day = firstWednesdayDraw + days { 7 * (sinceChange / 2) + (sinceChange % 2 == 1 ? 3 : 0) };
    }
    return { year_month_day { day }, static_cast<int>(weekday { day }.c_encoding()) };
}

std::string IsoDrawDate(int index)
{
    const year_month_day date = DrawDate(index).date;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

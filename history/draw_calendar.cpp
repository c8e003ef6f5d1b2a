#include "draw_calendar.h"

using namespace std::chrono;

namespace {

constexpr int firstTwiceWeeklyDraw = 34;
constexpr sys_days firstDrawDay { 1993y / April / 17 };
constexpr sys_days firstWednesdayDraw { 1993y / December / 8 };

// Adds one blank at each end, step by step, until `text` is at least `length` long.
std::string Centred(std::string text, std::size_t length)
{
    while (text.size() < length)
        text = ' ' + text + ' ';
    return text;
}

std::string YearText(const year_month_day& date)
{
    return std::to_string(static_cast<int>(date.year()));
}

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
    return IsoDate(DrawDate(index).date);
}

std::string IsoDate(const year_month_day& date)
{
    // Put together by hand: every line of the history file has a date, and formatting it with
    // snprintf took nearly half the time of reading a long file.
    std::string text = std::to_string(static_cast<int>(date.year()));
    if (text.size() < 4)
        text.insert(0, 4 - text.size(), '0');
    const auto appendTwoDigits = [&text](unsigned value) {
        text += '-';
        text += static_cast<char>('0' + value / 10);
        text += static_cast<char>('0' + value % 10);
    };
    appendTwoDigits(static_cast<unsigned>(date.month()));
    appendTwoDigits(static_cast<unsigned>(date.day()));
    return text;
}

std::optional<int> DrawIndexOfDate(const year_month_day& date)
{
    // The years a four-digit field can name keep every index well inside an int.
    if (!date.ok() || date.year() < year { 1 } || date.year() > year { 9999 })
        return std::nullopt;
    const sys_days day { date };
    if (day < firstDrawDay)
        return std::nullopt;
    if (day < firstWednesdayDraw) {
        const int sinceFirst = (day - firstDrawDay).count();
        if (sinceFirst % 7 != 0)
            return std::nullopt;
        return sinceFirst / 7;
    }
    const int sinceChange = (day - firstWednesdayDraw).count();
    const int week = sinceChange / 7;
    switch (sinceChange % 7) {
    case 0:
        return firstTwiceWeeklyDraw + 2 * week;
    case 3:
        return firstTwiceWeeklyDraw + 2 * week + 1;
    default:
        return std::nullopt;
    }
}

MonthPageInfo MonthPage(int year, int month)
{
    const year_month firstOfMonth = std::chrono::year { year } / month;
    MonthPageInfo page;
    page.firstWeekday
        = static_cast<int>(weekday { sys_days { firstOfMonth / 1 } }.c_encoding()) + 1;
    page.monthLength = static_cast<int>(static_cast<unsigned>((firstOfMonth / last).day()));
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            const int day = 7 * row + column + 2 - page.firstWeekday;
            page.cells[row][column] = day >= 1 && day <= page.monthLength ? day : 0;
        }
    }
    return page;
}

std::string DayText(int index)
{
    const unsigned day = static_cast<unsigned>(DrawDate(index).date.day());
    return (day < 10 ? " " : "") + std::to_string(day);
}

std::string SelectedDateText(int index)
{
    const DrawDateInfo info = DrawDate(index);
    return std::string(dayNames[info.weekday]) + ' '
        + monthNames[static_cast<unsigned>(info.date.month())] + ' ' + DayText(index) + ", "
        + YearText(info.date);
}

std::string PageCaption(int index)
{
    return Centred(SelectedDateText(index), 50);
}

std::string SpanCaption(int index, int drawsCounted)
{
    std::string caption = SelectedDateText(index);
    if (caption.size() < 29)
        caption.append(29 - caption.size(), ' ');
    return caption + " (" + std::to_string(drawsCounted)
        + (drawsCounted == 1 ? " Draw)" : " Draws)");
}

std::string MonthTitle(int index)
{
    const year_month_day date = DrawDate(index).date;
    return Centred(
        std::string(monthNames[static_cast<unsigned>(date.month())]) + "  " + YearText(date), 30);
}

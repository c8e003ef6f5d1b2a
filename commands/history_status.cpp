#include "history_status.h"

#include "draw_calendar.h"
#include "draw_history.h"

#include <chrono>

std::string HistoryStatusText(const DrawHistory& history)
{
    const int total = history.totalDraws();
    const DrawDateInfo last = DrawDate(history.ScheduleIndex(total - 1));
    const std::string date = std::string(dayNames.at(static_cast<std::size_t>(last.weekday))) + ", "
        + monthNames.at(static_cast<unsigned>(last.date.month())) + " "
        + std::to_string(static_cast<unsigned>(last.date.day())) + ", "
        + std::to_string(static_cast<int>(last.date.year()));
    return std::to_string(total) + " draws, the last on " + date;
}

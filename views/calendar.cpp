#include "calendar.h"

#include "command_ids.h"

#include <algorithm>

CalendarPageResult AnalyzeCalendarPage(int selectedDraw, const Draw& shownDraw, int firstIndex)
{
    CalendarPageResult result;
    const int scheduleIndex = firstIndex + selectedDraw;
    result.selectedDraw = static_cast<std::int16_t>(selectedDraw);
    result.date = DrawDate(scheduleIndex);
    result.dayText = DayText(scheduleIndex);
    result.selectedDateText = SelectedDateText(scheduleIndex);
    result.pageCaption = PageCaption(scheduleIndex);
    result.spanCaption = SpanCaption(scheduleIndex, selectedDraw + 1);
    result.monthTitle = MonthTitle(scheduleIndex);
    result.page = MonthPage(static_cast<int>(result.date.date.year()),
        static_cast<int>(static_cast<unsigned>(result.date.date.month())));
    result.shownDraw = shownDraw;
    return result;
}

Draw ArchiveDrawOrBlank(const std::vector<Draw>& archive, int selectedDraw)
{
    if (selectedDraw < 0 || selectedDraw >= static_cast<int>(archive.size()))
        return Draw {};
    return archive[static_cast<std::size_t>(selectedDraw)];
}

std::optional<std::int16_t> CalendarCellAt(int x, int y)
{
    // The grid's lines: columns at x = 20, 60, .. 300, the rows of days from y = 86 to 302, under
    // the row of day names.
    constexpr int left = 20;
    constexpr int top = 86;
    constexpr int cellWidth = 40;
    constexpr int cellHeight = 36;
    if (x < left || x >= left + 7 * cellWidth || y < top || y >= top + 6 * cellHeight)
        return std::nullopt;
    return static_cast<std::int16_t>((y - top) / cellHeight * 7 + (x - left) / cellWidth + 1);
}

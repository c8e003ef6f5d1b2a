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

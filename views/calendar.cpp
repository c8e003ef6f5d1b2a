#include "calendar.h"

#include "command_ids.h"

#include <algorithm>

CalendarPageResult AnalyzeCalendarPage(int selectedDraw, const Draw& shownDraw)
{
    CalendarPageResult result;
    result.selectedDraw = static_cast<std::int16_t>(selectedDraw);
    result.date = DrawDate(selectedDraw);
    result.dayText = DayText(selectedDraw);
    result.selectedDateText = SelectedDateText(selectedDraw);
    result.pageCaption = PageCaption(selectedDraw);
    result.spanCaption = SpanCaption(selectedDraw);
    result.monthTitle = MonthTitle(selectedDraw);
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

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

namespace {

// The length of a "Go Back" or "Go Forward" move: 100, 200, 500 or 1000 draws.
int MenuMoveLength(int item)
{
    constexpr int lengths[] = { 100, 200, 500, 1000 };
    return lengths[item];
}

} // namespace

int MoveArchiveSelection(int selectedDraw, int totalDraws, std::uint16_t id)
{
    const int newest = totalDraws - 1;
    switch (id) {
    case idOneDrawBack:
        return selectedDraw > 0 ? selectedDraw - 1 : selectedDraw;
    case idOneDrawAhead:
        return selectedDraw < newest ? selectedDraw + 1 : selectedDraw;
    case idEightDrawsBack:
        return std::max(selectedDraw - 8, 0);
    case idEightDrawsAhead:
        return std::min(selectedDraw + 8, newest);
    case idFirstEnteredDraw:
        return 0;
    case idLastEnteredDraw:
        return newest;
    default:
        break;
    }
    if (id >= cmFirstGoBack && id <= cmLastGoBack)
        return std::max(selectedDraw - MenuMoveLength(id - cmFirstGoBack), 0);
    if (id >= cmFirstGoForward && id <= cmLastGoForward)
        return std::min(selectedDraw + MenuMoveLength(id - cmFirstGoForward), newest);
    return selectedDraw;
}

#include "trend_graph.h"

#include "draw_calendar.h"
#include "draw_history.h"

#include <algorithm>

std::string EndDateText(int index)
{
    const DrawDateInfo info = DrawDate(index);
    return std::string(dayNames[info.weekday]) + "  "
        + monthNames[static_cast<unsigned>(info.date.month())] + ' ' + DayText(index) + ", "
        + std::to_string(static_cast<int>(info.date.year()));
}

TrendGraphResult AnalyzeTrendGraph(const DrawHistory& history, int selectedDraw, int testedNumber)
{
    TrendGraphResult result;
    result.testedNumber = static_cast<std::int16_t>(testedNumber);
    result.selectedDraw = static_cast<std::int16_t>(selectedDraw);
    const int totalDraws = history.totalDraws();
    const int span = totalDraws - selectedDraw;
    const int shown = std::min(span, maxTrendDraws);
    result.endDraw = static_cast<std::int16_t>(selectedDraw + shown - 1);
    if (span > maxTrendDraws)
        result.countText = "600  Draws";
    else if (span == 1)
        result.countText = "1 Draw";
    else
        result.countText = std::to_string(span) + "  Draws";
    result.selectedDateText = SelectedDateText(history.ScheduleIndex(selectedDraw));
    result.endDateText = EndDateText(history.ScheduleIndex(result.endDraw));

    // Integer division cuts toward zero, as the line's pixels are cut, also above the window.
    const std::vector<Draw>& archive = history.Archive();
    int level = trendStartLevel;
    result.points.reserve(static_cast<std::size_t>(shown) + 1);
    result.points.emplace_back(7, 220);
    for (int k = 1; k <= shown; ++k) {
        const Draw& draw = archive.at(static_cast<std::size_t>(selectedDraw + k - 1));
        const bool hit = std::find(draw.numbers.begin(), draw.numbers.end(), testedNumber)
            != draw.numbers.end();
        level += hit ? trendHitStep : trendMissStep;
        result.points.emplace_back(7 + k, level / 10);
    }
    result.trendLevel = level;
    return result;
}

#include "patterns.h"

#include "draw_history.h"

PatternsResult AnalyzePatterns(const DrawHistory& history, int testedNumber)
{
    PatternsResult result;
    result.testedNumber = static_cast<std::int16_t>(testedNumber);
    for (int record = 1; record <= ringSize; ++record)
        result.recentDraws[record] = history.RecentDraw(record);
    return result;
}

std::optional<std::int16_t> PatternsNumberAt(int y)
{
    if (y < 34 || y > 348)
        return std::nullopt;
    return static_cast<std::int16_t>((y - 34) / 9 + 1);
}

int PatternsNumberRow(int number)
{
    return 9 * number + 25;
}

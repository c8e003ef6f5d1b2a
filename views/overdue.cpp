#include "overdue.h"

#include "draw_history.h"
#include "scale.h"

#include <algorithm>
#include <cmath>

OverdueResult AnalyzeOverdue(const DrawHistory& history)
{
    std::array<double, 36> weightedFrequency {};
    for (int block = 1; block <= 5; ++block) {
        std::array<int, 36> count {};
        for (int record = spanTable[block].spanStart; record < spanTable[block + 1].spanStart;
             ++record) {
            for (const std::uint8_t number : history.RecentDraws(record).numbers)
                ++count[number];
        }
        // The newest block holds 13 draws but is divided by 7: its drawings weigh 5/7 each.
        for (int number = 1; number <= 35; ++number)
            weightedFrequency[number]
                += (static_cast<double>(count[number]) / spanTable[block].halfSpan) * block;
    }
    return RateOverdue(weightedFrequency);
}

OverdueResult RateOverdue(const std::array<double, 36>& weightedFrequency)
{
    OverdueResult result;
    result.weightedFrequency = weightedFrequency;
    const auto first = weightedFrequency.begin() + 1;
    const double high = *std::max_element(first, weightedFrequency.end());
    const double low = *std::min_element(first, weightedFrequency.end());
    for (int number = 1; number <= 35; ++number)
        result.overdueScore[number] = high - weightedFrequency[number];

    const double range = high - low;
    if (range > 0)
        result.overdueScale = std::max(1, static_cast<std::int32_t>(std::trunc(331 / range)));
    else
        result.overdueScale = 331;
    for (int number = 1; number <= 35; ++number)
        result.barHeight[number] = static_cast<std::int16_t>(
            4 * TruncatePixel(result.overdueScore[number] * (result.overdueScale * 0.25)));
    return result;
}

#include "skip_table.h"

#include "draw_history.h"

#include <algorithm>
#include <vector>

int SkipSpanLength(int drawsToTest, int totalDraws)
{
    return drawsToTest == 6 ? totalDraws : spanTable.at(drawsToTest).spanLength;
}

SkipTableResult AnalyzeSkipTable(const DrawHistory& history, int testedNumber, int drawsToTest)
{
    SkipTableResult result;
    result.testedNumber = static_cast<std::int16_t>(testedNumber);
    result.drawsToTest = static_cast<std::int16_t>(drawsToTest);
    const int total = history.totalDraws();
    result.totalDraws = static_cast<std::int16_t>(total);
    result.spanLength = static_cast<std::int16_t>(SkipSpanLength(drawsToTest, total));
    const int spanFirst = total - result.spanLength;

    const auto countSkip = [&](int gap) { ++result.skipCounts[std::min(gap, 99)]; };
    const std::vector<Draw>& archive = history.Archive();
    // The index just after the previous drawing; skips before the span are measured all the
    // same, so that the first drawing in the span knows where its skip began.
    int lastPos = 0;
    for (int index = 0; index < total; ++index) {
        const auto& numbers = archive[index].numbers;
        if (std::find(numbers.begin(), numbers.end(), testedNumber) == numbers.end())
            continue;
        const int gap = index - lastPos;
        lastPos = index + 1;
        if (index >= spanFirst)
            countSkip(gap);
    }
    if (lastPos < total)
        countSkip(total - lastPos);
    return result;
}

#include "json_frequency.h"

#include "frequency.h"
#include "json_support.h"

QJsonObject FrequencyJson(const Selections& selections, const DrawHistory& history)
{
    const FrequencyResult result = AnalyzeFrequencyFor(selections, history);
    return {
        { "drawsToTest", result.drawsToTest },
        { "spanDraws", spanTable[result.drawsToTest].spanLength },
        { "drawCounts", PerNumber(result.drawCounts) },
        { "greatestCount", result.greatestCount },
        { "leastCount", result.leastCount },
        { "pixelsPerDraw", result.pixelsPerDraw },
        { "labelStep", result.labelStep },
    };
}

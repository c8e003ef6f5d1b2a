#include "json_skip_table.h"

#include "draw_history.h"
#include "selection.h"
#include "skip_table.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject SkipTableJson(const Selections& selections, const DrawHistory& history)
{
    const SkipTableResult result = AnalyzeSkipTableFor(selections, history);
    return {
        { "testedNumber", result.testedNumber },
        { "drawsToTest", result.drawsToTest },
        { "spanDraws", result.spanLength },
        { "skipCounts", InOrder(result.skipCounts) },
    };
}

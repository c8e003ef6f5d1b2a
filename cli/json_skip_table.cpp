#include "json_skip_table.h"

#include "app_state.h"
#include "skip_table.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject AnalyzeSkipTableView(const AppState& state)
{
    const SkipTableResult result
        = AnalyzeSkipTable(state.history, state.testedNumber, state.drawsToTest);
    return {
        { "testedNumber", result.testedNumber },
        { "drawsToTest", result.drawsToTest },
        { "spanDraws", result.spanLength },
        { "skipCounts", InOrder(result.skipCounts) },
    };
}

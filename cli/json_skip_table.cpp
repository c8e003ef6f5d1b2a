#include "json_skip_table.h"

#include "app_state.h"
#include "skip_table.h"

#include <QJsonArray>

QJsonObject AnalyzeSkipTableView(const AppState& state)
{
    const SkipTableResult result
        = AnalyzeSkipTable(state.history, state.testedNumber, state.drawsToTest);
    QJsonArray skipCounts;
    for (const std::int16_t count : result.skipCounts)
        skipCounts.append(count);
    return {
        { "testedNumber", result.testedNumber },
        { "drawsToTest", result.drawsToTest },
        { "skipCounts", skipCounts },
    };
}

#include "json_overdue.h"

#include "app_state.h"
#include "overdue.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject AnalyzeOverdueView(const AppState& state)
{
    const OverdueResult result = AnalyzeOverdue(state.history);
    return {
        { "weightedFrequency", PerNumber(result.weightedFrequency) },
        { "overdueScore", PerNumber(result.overdueScore) },
        { "barHeight", PerNumber(result.barHeight) },
        { "overdueScale", result.overdueScale },
    };
}

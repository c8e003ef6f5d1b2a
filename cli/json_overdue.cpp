#include "json_overdue.h"

#include "draw_history.h"
#include "selection.h"
#include "overdue.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject OverdueJson(const Selections& selections, const DrawHistory& history)
{
    const OverdueResult result = AnalyzeOverdueFor(selections, history);
    return {
        { "weightedFrequency", PerNumber(result.weightedFrequency) },
        { "overdueScore", PerNumber(result.overdueScore) },
        { "barHeight", PerNumber(result.barHeight) },
        { "overdueScale", result.overdueScale },
    };
}

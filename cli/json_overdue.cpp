#include "json_overdue.h"

#include "app_state.h"
#include "overdue.h"

#include <QJsonArray>

namespace {

template <typename Value> QJsonArray PerNumber(const std::array<Value, 36>& values)
{
    QJsonArray array;
    for (int number = 1; number <= 35; ++number)
        array.append(values[number]);
    return array;
}

} // namespace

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

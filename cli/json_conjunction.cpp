#include "json_conjunction.h"

#include "app_state.h"
#include "conjunction.h"

#include <QJsonArray>

QJsonObject AnalyzeConjunctionView(const AppState& state)
{
    const ConjunctionResult result
        = AnalyzeConjunction(state.history, state.testedNumber, state.drawsToTest);
    QJsonArray pairCount;
    for (int number = 1; number <= 35; ++number)
        pairCount.append(result.pairCount[number]);
    return {
        { "testedNumber", result.testedNumber },
        { "drawsToTest", result.drawsToTest },
        { "pairCount", pairCount },
        { "drawnCount", result.drawnCount },
        { "countMin", result.countMin },
        { "countMax", result.countMax },
        { "scale", result.scale },
        { "labelStep", result.labelStep },
    };
}

#include "json_conjunction.h"

#include "app_state.h"
#include "conjunction.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject AnalyzeConjunctionView(const AppState& state)
{
    const ConjunctionResult result
        = AnalyzeConjunction(state.history, state.testedNumber, state.drawsToTest);
    return {
        { "testedNumber", result.testedNumber },
        { "drawsToTest", result.drawsToTest },
        { "pairCount", PerNumber(result.pairCount) },
        { "drawnCount", result.drawnCount },
        { "countMin", result.countMin },
        { "countMax", result.countMax },
        { "scale", result.scale },
        { "labelStep", result.labelStep },
    };
}

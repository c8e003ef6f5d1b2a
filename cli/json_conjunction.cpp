#include "json_conjunction.h"

#include "app_state.h"
#include "conjunction.h"
#include "draw_history.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject AnalyzeConjunctionView(const AppState& state)
{
    const ConjunctionResult result
        = AnalyzeConjunction(state.history, state.testedNumber, state.drawsToTest);
    return {
        { "testedNumber", result.testedNumber },
        { "drawsToTest", result.drawsToTest },
        { "spanDraws", spanTable[result.drawsToTest].spanLength },
        { "pairCount", PerNumber(result.pairCount) },
        { "drawnCount", result.drawnCount },
        { "countMin", result.countMin },
        { "countMax", result.countMax },
        { "scale", result.scale },
        { "labelStep", result.labelStep },
    };
}

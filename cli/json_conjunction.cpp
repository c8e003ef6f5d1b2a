#include "json_conjunction.h"

#include "draw_history.h"
#include "selection.h"
#include "conjunction.h"
#include "draw_history.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject ConjunctionJson(const Selections& selections, const DrawHistory& history)
{
    const ConjunctionResult result = AnalyzeConjunctionFor(selections, history);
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

#include "json_frequency_chart.h"

#include "draw_history.h"
#include "selection.h"
#include "frequency_chart.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject FrequencyChartJson(const Selections& selections, const DrawHistory& history)
{
    const FrequencyChartResult result = AnalyzeFrequencyChartFor(selections, history);
    QJsonObject object {
        { "selectedDraw", result.selectedDraw },
        { "drawCounts", PerNumber(result.drawCounts) },
        { "greatestCount", result.greatestCount },
        { "leastCount", result.leastCount },
        { "scale", result.scale },
        { "labelStep", result.labelStep },
        { "barHeight", PerNumber(result.barHeight) },
    };
    InsertDrawNumberAndDate(object, history, QStringLiteral("selectedDraw"), result.selectedDraw);
    return object;
}

#include "json_frequency_chart.h"

#include "app_state.h"
#include "frequency_chart.h"
#include "json_support.h"

#include <QJsonArray>

QJsonObject AnalyzeFrequencyChartView(const AppState& state)
{
    const FrequencyChartResult result = AnalyzeFrequencyChart(state.history, state.selectedDraw);
    QJsonObject object {
        { "selectedDraw", result.selectedDraw },
        { "drawCounts", PerNumber(result.drawCounts) },
        { "greatestCount", result.greatestCount },
        { "leastCount", result.leastCount },
        { "scale", result.scale },
        { "labelStep", result.labelStep },
        { "barHeight", PerNumber(result.barHeight) },
    };
    InsertDrawNumberAndDate(object, QStringLiteral("selectedDraw"), result.selectedDraw);
    return object;
}

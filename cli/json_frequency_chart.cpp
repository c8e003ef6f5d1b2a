#include "json_frequency_chart.h"

#include "app_state.h"
#include "frequency_chart.h"

#include <QJsonArray>

namespace {

QJsonArray PerNumber(const std::array<std::int16_t, 36>& values)
{
    QJsonArray array;
    for (int number = 1; number <= 35; ++number)
        array.append(values[number]);
    return array;
}

} // namespace

QJsonObject AnalyzeFrequencyChartView(const AppState& state)
{
    const FrequencyChartResult result = AnalyzeFrequencyChart(state.history, state.selectedDraw);
    return {
        { "selectedDraw", result.selectedDraw },
        { "drawCounts", PerNumber(result.drawCounts) },
        { "greatestCount", result.greatestCount },
        { "leastCount", result.leastCount },
        { "scale", result.scale },
        { "labelStep", result.labelStep },
        { "barHeight", PerNumber(result.barHeight) },
    };
}

#include "cli_views.h"

#include "app_state.h"
#include "command_ids.h"
#include "frequency.h"

#include <QJsonArray>

namespace {

QJsonArray PerNumber(const std::array<std::int16_t, 36>& values)
{
    QJsonArray array;
    for (int number = 1; number <= 35; ++number)
        array.append(values[number]);
    return array;
}

QJsonObject AnalyzeMain(const AppState& state)
{
    return {
        { "totalDraws", state.history.totalDraws() },
        { "ringPosition", state.history.ringPosition() },
        { "ringCycles", state.history.ringCycles() },
    };
}

QJsonObject AnalyzeFrequencyView(const AppState& state)
{
    const FrequencyResult result = AnalyzeFrequency(state.history, state.drawsToTest);
    return {
        { "drawsToTest", result.drawsToTest },
        { "drawCounts", PerNumber(result.drawCounts) },
        { "greatestCount", result.greatestCount },
        { "leastCount", result.leastCount },
        { "pixelsPerDraw", result.pixelsPerDraw },
        { "labelStep", result.labelStep },
    };
}

} // namespace

const std::vector<CliView>& CliViews()
{
    static const std::vector<CliView> views {
        { "main", 0, true, 0, AnalyzeMain },
        { "frequency", idFrequency, true, optionSpan, AnalyzeFrequencyView },
        { "regression", idRegression, false, optionNumber, nullptr },
        { "conjunction", idConjunction, false, optionNumber | optionSpan | optionClick, nullptr },
        { "overdue", idOverdue, false, 0, nullptr },
        { "chart-date", idFrequencyChart, false, optionDraw, nullptr },
        { "patterns", idPatterns, false, optionNumber | optionClick, nullptr },
        { "entry-date", idEnterData, false, optionSlot, nullptr },
        { "graph-date", idArchives, false, optionDraw, nullptr },
        { "skip-table", idSkipTable, false, optionNumber | optionSpan | optionSpanAll, nullptr },
        { "random", idRandom, false, optionNumbers, nullptr },
        { "frequency-chart", idFrequencyChart, false, optionDraw, nullptr },
        { "trend-graph", idArchives, false, optionNumber | optionDraw, nullptr },
        { "entry", idEnterData, false, optionSlot | optionClick, nullptr },
    };
    return views;
}

const CliView* FindCliView(const QString& name)
{
    for (const CliView& view : CliViews()) {
        if (name == QLatin1String(view.name))
            return &view;
    }
    return nullptr;
}

void ApplyViewOptions(const ViewOptions& options, AppState& state)
{
    if (options.drawsToTest)
        state.drawsToTest = *options.drawsToTest;
    if (options.testedNumber)
        state.testedNumber = *options.testedNumber;
}

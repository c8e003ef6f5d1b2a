#include "cli_views.h"

#include "app_state.h"
#include "command_ids.h"
#include "selection_moves.h"
#include "frequency.h"
#include "json_calendar.h"
#include "json_conjunction.h"
#include "json_entry.h"
#include "json_frequency_chart.h"
#include "json_overdue.h"
#include "json_patterns.h"
#include "json_random.h"
#include "json_regression.h"
#include "json_skip_table.h"
#include "json_trend_graph.h"
#include "json_support.h"

#include <QJsonArray>

namespace {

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
        { "spanDraws", spanTable[result.drawsToTest].spanLength },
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
        { "main", 0, false, true, 0, AnalyzeMain },
        { "frequency", idFrequency, false, true, optionSpan, AnalyzeFrequencyView },
        { "regression", idRegression, false, true, optionNumber, AnalyzeRegressionView },
        { "conjunction", idConjunction, false, true, optionNumber | optionSpan | optionClick,
            AnalyzeConjunctionView },
        { "overdue", idOverdue, false, true, 0, AnalyzeOverdueView },
        { "chart-date", idFrequencyChart, false, true, optionDraw, AnalyzeArchiveDateView },
        { "patterns", idPatterns, false, true, optionNumber | optionClick, AnalyzePatternsView },
        { "entry-date", idEnterData, false, true, optionSlot, AnalyzeEntryDateView },
        { "graph-date", idArchives, false, true, optionDraw, AnalyzeArchiveDateView },
        { "skip-table", idSkipTable, false, true, optionNumber | optionSpan | optionSpanAll,
            AnalyzeSkipTableView },
        { "random", idRandom, false, true, optionNumbers, AnalyzeRandomView },
        { "frequency-chart", idFrequencyChart, true, true, optionDraw, AnalyzeFrequencyChartView },
        { "trend-graph", idArchives, true, true, optionNumber | optionDraw, AnalyzeTrendGraphView },
        { "entry", idEnterData, true, true, optionSlot | optionClick, AnalyzeEntryView },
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

QString ApplyViewOptions(const ViewOptions& options, AppState& state)
{
    if (options.drawsToTest)
        state.drawsToTest = *options.drawsToTest;
    if (options.testedNumber)
        state.testedNumber = *options.testedNumber;
    const int totalDraws = state.history.totalDraws();
    if (options.draw) {
        if (*options.draw < 1 || *options.draw > totalDraws)
            return QStringLiteral("--draw must be from 1 to %1, the draws of this history, not %2")
                .arg(totalDraws)
                .arg(*options.draw);
        state.selectedDraw = static_cast<std::int16_t>(*options.draw - 1);
    }
    if (options.slot) {
        state.entrySlot = static_cast<std::int16_t>(*options.slot);
        state.selectedDraw
            = static_cast<std::int16_t>(EntrySlotDraw(state.entryTotalDraws, *options.slot));
    }
    if (!options.numbers.empty()) {
        for (std::size_t place = 0; place < state.randomNumbers.size(); ++place)
            state.randomNumbers[place] = static_cast<std::uint8_t>(options.numbers[place]);
    }
    return {};
}

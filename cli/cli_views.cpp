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
        { "main", 0, false, true, 0, AnalyzeMain },
        { "frequency", idFrequency, false, true, optionSpan, AnalyzeFrequencyView },
        { "regression", idRegression, false, false, optionNumber, nullptr },
        { "conjunction", idConjunction, false, false, optionNumber | optionSpan | optionClick,
            nullptr },
        { "overdue", idOverdue, false, false, 0, nullptr },
        { "chart-date", idFrequencyChart, false, false, optionDraw, nullptr },
        { "patterns", idPatterns, false, false, optionNumber | optionClick, nullptr },
        { "entry-date", idEnterData, false, false, optionSlot, nullptr },
        { "graph-date", idArchives, false, false, optionDraw, nullptr },
        { "skip-table", idSkipTable, false, false, optionNumber | optionSpan | optionSpanAll,
            nullptr },
        { "random", idRandom, false, false, optionNumbers, nullptr },
        { "frequency-chart", idFrequencyChart, true, false, optionDraw, nullptr },
        { "trend-graph", idArchives, true, false, optionNumber | optionDraw, nullptr },
        { "entry", idEnterData, true, false, optionSlot | optionClick, nullptr },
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
        state.selectedDraw = static_cast<std::int16_t>(state.entryTotalDraws - 209 + *options.slot);
    }
    if (!options.numbers.empty()) {
        for (std::size_t place = 0; place < state.randomNumbers.size(); ++place)
            state.randomNumbers[place] = static_cast<std::uint8_t>(options.numbers[place]);
    }
    return {};
}

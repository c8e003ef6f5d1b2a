#include "view_tables.h"

#include "conjunction.h"
#include "draw_calendar.h"
#include "draw_history.h"
#include "frequency.h"
#include "frequency_chart.h"
#include "overdue.h"
#include "patterns.h"
#include "regression.h"
#include "selection.h"
#include "skip_table.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

Figure AsFigure(std::int16_t value)
{
    return static_cast<int>(value);
}

Figure AsFigure(double value)
{
    return value;
}

Figure AsFigure(const std::optional<double>& value)
{
    return value ? Figure(*value) : Figure();
}

// A table of one row per number 1..35 ("number" first), one column per array.
template <typename... Arrays>
FigureTable PerNumberTable(std::vector<FigureColumn> columns, const Arrays&... values)
{
    FigureTable table;
    table.columns.push_back({ "number" });
    table.columns.insert(table.columns.end(), columns.begin(), columns.end());
    for (int number = 1; number <= 35; ++number)
        table.rows.push_back({ number, AsFigure(values[number])... });
    return table;
}

FigureTable FrequencyTable(const DrawHistory& history, const Selections& selections)
{
    const FrequencyResult result = AnalyzeFrequency(history, selections.drawsToTest);
    return PerNumberTable({ { "drawCounts" } }, result.drawCounts);
}

FigureTable ConjunctionTable(const DrawHistory& history, const Selections& selections)
{
    const ConjunctionResult result
        = AnalyzeConjunction(history, selections.testedNumber, selections.drawsToTest);
    return PerNumberTable({ { "pairCount" } }, result.pairCount);
}

FigureTable OverdueTable(const DrawHistory& history, const Selections&)
{
    const OverdueResult result = AnalyzeOverdue(history);
    return PerNumberTable({ { "weightedFrequency" }, { "overdueScore" }, { "barHeight", true } },
        result.weightedFrequency, result.overdueScore, result.barHeight);
}

FigureTable FrequencyChartTable(const DrawHistory& history, const Selections& selections)
{
    const FrequencyChartResult result = AnalyzeFrequencyChart(history, selections.selectedDraw);
    return PerNumberTable(
        { { "drawCounts" }, { "barHeight", true } }, result.drawCounts, result.barHeight);
}

FigureTable RegressionTable(const DrawHistory& history, const Selections& selections)
{
    const RegressionResult result = AnalyzeRegression(history, selections.testedNumber);
    FigureTable table;
    for (const char* name : { "first", "length", "hits", "meanX", "meanY", "sxy", "sxx", "syy",
             "slope", "intercept", "correlation", "corPercent", "regFactor" })
        table.columns.push_back({ name });
    // The line's end and rise only place the graph's line.
    table.columns.push_back({ "lineEnd", true });
    table.columns.push_back({ "freqPercent" });
    table.columns.push_back({ "lineRise", true });
    for (int row = 1; row <= 5; ++row) {
        const SpanRegression& span = result.spans[row];
        table.rows.push_back({ AsFigure(span.first), AsFigure(span.length), AsFigure(span.hits),
            span.meanX, span.meanY, span.sxy, span.sxx, span.syy, span.slope, span.intercept,
            AsFigure(span.correlation), AsFigure(span.corPercent), AsFigure(span.regFactor),
            span.lineEnd, span.freqPercent, AsFigure(span.lineRise) });
    }
    return table;
}

FigureTable SkippingHabitTable(const DrawHistory& history, const Selections& selections)
{
    const SkipTableResult result
        = AnalyzeSkipTable(history, selections.testedNumber, selections.drawsToTest);
    FigureTable table { { { "skip" }, { "skipCounts" } }, {} };
    for (int skip = 0; skip < skipBucketCount; ++skip) {
        // The last bucket holds every skip of 99 draws or more.
        const Figure length
            = skip + 1 == skipBucketCount ? Figure(std::to_string(skip) + "+") : Figure(skip);
        table.rows.push_back({ length, AsFigure(result.skipCounts[skip]) });
    }
    return table;
}

using TableBuilder = FigureTable (*)(const DrawHistory& history, const Selections& selections);

// In the order of TableView.
constexpr std::array<TableBuilder, 6> tableBuilders { FrequencyTable, RegressionTable,
    ConjunctionTable, OverdueTable, SkippingHabitTable, FrequencyChartTable };

} // namespace

FigureTable BuildViewTable(TableView view, const DrawHistory& history, const Selections& selections)
{
    return tableBuilders[static_cast<std::size_t>(view)](history, selections);
}

FigureTable PatternsTable(const DrawHistory& history, int testedNumber)
{
    const PatternsResult result = AnalyzePatterns(history, testedNumber);
    FigureTable table { { { "draw" }, { "date" }, { "numbers" }, { "hasTestedNumber" } }, {} };
    for (int record = 1; record <= 208; ++record) {
        const int index = RecordArchiveIndex(history.totalDraws(), record);
        std::array<std::uint8_t, 5> numbers = result.recentDraws[record].numbers;
        std::sort(numbers.begin(), numbers.end());
        std::string text;
        for (const std::uint8_t number : numbers)
            text += (text.empty() ? "" : " ") + std::to_string(number);
        const bool hasTestedNumber
            = std::find(numbers.begin(), numbers.end(), result.testedNumber) != numbers.end();
        table.rows.push_back({ history.DrawNumber(index), IsoDrawDate(history.ScheduleIndex(index)),
            text, std::string(hasTestedNumber ? "yes" : "no") });
    }
    return table;
}

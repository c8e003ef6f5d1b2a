/*
 * Turns finished analysis results into tables of named columns and rows of cells. The functions
 * copy figures over and compute no statistic of their own. Columns and rows are built apart and
 * meet by position alone, so a column added, dropped or moved needs the same change in the row's
 * cells.
 */
#include "answer_tables.h"

#include "backtest.h"
#include "draw_history.h"
#include "fairness.h"
#include "pairs.h"
#include "ticket.h"
#include "wheel.h"

#include <optional>
#include <string>

namespace {

// A default Figure is the empty cell, which keeps a missing value apart from a real 0.
Figure OrNothing(const std::optional<double>& value)
{
    return value ? Figure(*value) : Figure();
}

} // namespace

FigureTable TicketTable(const TicketResult& result)
{
    FigureTable table { { { "matches" }, { "matchCounts" }, { "expectedCounts" } }, {} };
    for (int k = 0; k <= 5; ++k)
        table.rows.push_back({ k, result.matchCounts[k], result.expectedCounts[k] });
    return table;
}

FigureTable BacktestTable(const BacktestResult& result)
{
    FigureTable table { { { "name" }, { "draws" }, { "totalMatches" }, { "meanMatches" } }, {} };
    for (int k = 0; k <= 5; ++k)
        table.columns.push_back({ "matchCounts" + std::to_string(k) });
    table.columns.push_back({ "zScore" });
    for (const StrategyResult& strategy : result.strategies) {
        std::vector<Figure> row { std::string(StrategyName(strategy.strategy)), strategy.draws,
            strategy.totalMatches, OrNothing(strategy.meanMatches) };
        // Adds a cell for each entry of matchCounts, which must hold six to stay under
        // matchCounts0 to matchCounts5; zScore then falls in the eleventh column.
        row.insert(row.end(), strategy.matchCounts.begin(), strategy.matchCounts.end());
        row.push_back(OrNothing(strategy.zScore));
        table.rows.push_back(std::move(row));
    }
    return table;
}

FigureTable FairnessTable(const FairnessResult& result)
{
    FigureTable table {
        { { "span" }, { "draws" }, { "chiSquare" }, { "degreesOfFreedom" }, { "pValue" } }, {}
    };
    // The first entry of the span table gets no row, hence row + 1. With seven entries, rows 0 to
    // 4 take the lengths of entries 1 to 5, and row 5, where 5 + 2 is not below 7, is named "all".
    for (std::size_t row = 0; row < result.spans.size(); ++row) {
        const FairnessSpan& span = result.spans[row];
        // The spans in the span table's order, the last since the first draw.
        const Figure name = row + 2 < spanTable.size() ? Figure(spanTable[row + 1].spanLength)
                                                       : Figure(std::string("all"));
        table.rows.push_back(
            { name, span.draws, span.chiSquare, span.degreesOfFreedom, span.pValue });
    }
    return table;
}

FigureTable PairsTable(const PairsResult& result)
{
    FigureTable table;
    for (int place = 1; place <= result.size; ++place)
        table.columns.push_back({ "number" + std::to_string(place) });
    for (const char* name : { "count", "expected", "pValue", "pValueAll" })
        table.columns.push_back({ name });
    for (const PairsCombination& combination : result.combinations) {
        const int first = combination.numbers[0];
        const int second = combination.numbers[1];
        const int third = combination.numbers[2];
        // A size other than 2 is laid out as a triplet, so the size must be 2 or 3 for the cells
        // to match the header: six for a pair, seven for a triplet.
        table.rows.push_back(result.size == 2
                ? std::vector<Figure> { first, second, combination.count, combination.expected,
                    combination.pValue, combination.pValueAll }
                : std::vector<Figure> { first, second, third, combination.count,
                    combination.expected, combination.pValue, combination.pValueAll });
    }
    return table;
}

FigureTable WheelTable(const WheelReport& report)
{
    FigureTable table;
    for (int place = 1; place <= 5; ++place)
        table.columns.push_back({ "number" + std::to_string(place) });
    for (const Draw& ticket : report.answer.tickets)
        table.rows.emplace_back(ticket.numbers.begin(), ticket.numbers.end());
    return table;
}

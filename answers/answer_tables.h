#pragma once

#include "figure_table.h"

struct BacktestResult;
struct FairnessResult;
struct PairsResult;
struct TicketResult;
struct WheelReport;

// The answers as tables, which `tallgrass-cli analyze NAME --format csv` writes: a header of
// column names, then a row per line. A value that does not exist is an empty cell. Pure.

// A row per match count 0..5: matches, matchCounts, expectedCounts.
FigureTable TicketTable(const TicketResult& result);
// A row per strategy: name, draws, totalMatches, meanMatches, matchCounts0..5, zScore.
FigureTable BacktestTable(const BacktestResult& result);
// A row per span, 208, 104, 52, 26, 13 and all: span, draws, chiSquare, degreesOfFreedom, pValue.
FigureTable FairnessTable(const FairnessResult& result);
// A row per pair or triplet, in the result's order: number1, number2 (and number3), count,
// expected, pValue, pValueAll.
FigureTable PairsTable(const PairsResult& result);
// A row per ticket: number1..number5.
FigureTable WheelTable(const WheelReport& report);

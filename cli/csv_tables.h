#pragma once

#include <QString>

class DrawHistory;
struct Selections;
struct BacktestResult;
struct FairnessResult;
struct PairsResult;
struct TicketResult;

// The tables of `analyze --format csv`: a header row of column names, then one row per line,
// LF line ends. Reals are written as JSON writes them (the shortest text that reads back the
// same value), a value that does not exist as an empty cell.

// True for the VIEWs whose analysis is a table: frequency, conjunction, overdue and
// frequency-chart (one row per number), regression (per span), skip-table (per skip length).
bool HasCsvTable(const QString& view);
// The table of `view` (one of those) for the state its window shows.
QString CsvTable(const QString& view, const Selections& selections, const DrawHistory& history);

QString TicketCsv(const TicketResult& result); // per match count 0..5, with the expected count
QString BacktestCsv(const BacktestResult& result); // per strategy
QString FairnessCsv(const FairnessResult& result); // per span: 208, 104, 52, 26, 13, all
// per pair or triplet, in the result's order: number1, number2 (and number3), count, expected,
// pValue, pValueAll
QString PairsCsv(const PairsResult& result);

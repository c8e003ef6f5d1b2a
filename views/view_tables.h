#pragma once

#include "figure_table.h"

class DrawHistory;
struct Selections;

// The views whose analysis is a table: frequency, conjunction, overdue and frequency chart (one
// row per number), regression (per span), skipping habit table (per skip length).
enum class TableView { Frequency, Regression, Conjunction, Overdue, SkipTable, FrequencyChart };

// The table of `view` for the selections its window shows, with the column names of
// `tallgrass-cli analyze VIEW --format csv`, which writes this table. Pure.
FigureTable BuildViewTable(
    TableView view, const DrawHistory& history, const Selections& selections);

// The patterns strip, one row per recent draw from the oldest: the draw counted from 1, its
// date as YYYY-MM-DD, its numbers ascending and whether it holds `testedNumber`. Pure.
FigureTable PatternsTable(const DrawHistory& history, int testedNumber);

#pragma once

#include "figure_table.h"

#include <QString>

class DrawHistory;
struct CliView;
struct Selections;

// The one writer of what `analyze --format csv` prints, the views' tables and the answers'
// alike: the header row of column names, then a line per row, LF line ends. Reals are written as
// JSON writes them (the shortest text that reads back the same value), a value that does not
// exist as an empty cell. A cell holding a comma, a double quote, a CR or an LF is quoted as RFC
// 4180 says: between double quotes, each of its double quotes doubled.
QString CsvText(const FigureTable& table);

// The table of `view`, which has one (CliView::csv), for the state its window shows.
QString ViewCsv(const CliView& view, const Selections& selections, const DrawHistory& history);

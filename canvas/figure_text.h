#pragma once

#include "figure_table.h"

#include <QString>

// A FigureTable as text: the one writer of what `analyze --format csv` prints, which the
// program's answer windows show, copy and save too, so that every figure reads the same there.

// One cell as the CSV writes it: a count in decimal, a real as JSON writes it (the shortest text
// that reads back the same value), a text as it is, a value that does not exist as "".
QString FigureText(const Figure& figure);

// The header row of column names, then a line per row, LF line ends. A cell holding a comma, a
// double quote, a CR or an LF is quoted as RFC 4180 says: between double quotes, each of its
// double quotes doubled.
QString CsvText(const FigureTable& table);

// The same cells tab-separated, as spreadsheets paste them: a cell holding a tab, a double
// quote, a CR or an LF is quoted as in the CSV.
QString TsvText(const FigureTable& table);

#pragma once

#include "figure_text.h"

#include <QString>

class DrawHistory;
struct CliView;
struct Selections;

// CsvText (figure_text.h) writes what `analyze --format csv` prints, the views' tables and the
// answers' alike.

// The table of `view`, which has one (CliView::csv), for the state its window shows.
QString ViewCsv(const CliView& view, const Selections& selections, const DrawHistory& history);

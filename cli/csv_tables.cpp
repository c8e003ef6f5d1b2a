#include "csv_tables.h"

#include "cli_views.h"
#include "view_tables.h"

QString ViewCsv(const CliView& view, const Selections& selections, const DrawHistory& history)
{
    return view.csv ? CsvText(BuildViewTable(*view.csv, history, selections)) : QString();
}

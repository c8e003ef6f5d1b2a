#pragma once

// The two kinds of workbook, each read from its opened archive into tables of cells, every cell
// taken from `budget`. Sheets the workbook hides are not read; their names go to `hidden`.

#include "results_tables.h"
#include "workbook_zip.h"

namespace workbook {

// An .xlsx: the list of sheets, the shared strings and the styles, then each sheet.
ResultsTables ReadXlsx(WorkbookZip& zip, ResultsBudget& budget);
// An .ods: every sheet in content.xml, after the styles that may hide them.
ResultsTables ReadOds(WorkbookZip& zip, ResultsBudget& budget);

} // namespace workbook

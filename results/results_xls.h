#pragma once

// An old Excel workbook (.xls, a binary compound file of BIFF records), read through FreeXL. Qt
// Core only; see results_tables.h for what the tables are.

#include "results_tables.h"

#include <QByteArray>

// Every sheet of an .xls workbook, as ReadWorkbookTables reads an .xlsx: date cells as
// yyyy-MM-dd (in the workbook's 1900 or 1904 date system), number cells written plainly ("5",
// not "5.0"). FreeXL reads only from a path, so the bytes are staged through a temporary file
// of this process's own (a new folder only the user may enter, under $XDG_RUNTIME_DIR or the
// system's temporary folder), removed again however the reading ends. Each sheet's size, as the
// file declares it, is held against ResultsBudget and maxResultsRows before any cell is read.
// FreeXL does not tell hidden sheets from shown ones, so every sheet is read.
ResultsTables ReadXlsTables(const QByteArray& bytes);

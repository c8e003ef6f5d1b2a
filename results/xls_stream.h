#pragma once

// How the .xls reader's own process (tallgrass-xls-reader) hands its tables back: a stream of
// records, each a kind byte, a length (4 bytes, little-endian) and that many bytes of UTF-8.
// The program reads it as untrusted input, record by record, within ResultsBudget.

#include "results_tables.h"

#include <QByteArray>
#include <QString>

namespace xls {

enum class Record : char {
    Table = 'T', // a sheet begins; the text is its name as ResultsTable::name
    Row = 'R', // a row of the current sheet begins; no text
    Cell = 'C', // a cell of the current row
    Problem = 'P', // why the file cannot be read; nothing follows
};

// The stream of `tables`: its problem alone when it has one.
QByteArray Encode(const ResultsTables& tables);

// The tables of a stream, every cell taken from `budget`, each table within maxResultsRows and
// each cell within maxResultsCellCharacters; a stream that breaks any rule, or is cut short, is
// refused (the result's problem says why).
ResultsTables Decode(const QByteArray& stream, ResultsBudget& budget);

// Reads the .xls file at `path` through FreeXL, in this process (only the reader's own process
// does so). Each sheet's declared size is held against the limits before its cells are read.
ResultsTables ReadWithFreeXl(const char* path);

} // namespace xls

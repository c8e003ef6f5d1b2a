#pragma once

#include "draw.h"
#include "history_csv.h"

#include <string_view>
#include <vector>

// Reading results files in the shapes players get them: a results page saved as CSV, a
// spreadsheet export, a text list, or our own history file. Each line holds a date and five
// numbers; the reader finds them by itself:
//
//   draw,date,n1,n2,n3,n4,n5              our own format (the draw number must match the date)
//   1997-03-01,5,7,24,27,35               no header; a draw-number or weekday column may be added
//   Numbers;Date / "05-07-24-27-35";3/1/1997      any column order that a header names
//   Sat  Mar 1, 1997   5 7 24 27 35       blanks, tabs, semicolons or commas between fields
//   "Saturday, March 1, 1997","5 7 24 27 35"      quoted or not, the numbers in one field or five
//
// Dates: 1997-03-01; 3/1/1997 or 03/01/1997 (also with dashes), month first unless the reader is
// told day first or some such date in the file has a first field above 12; 1.3.1997 (dots: day
// first); Mar 1, 1997; Saturday, March 1, 1997. The order of numeric dates is decided once for
// the whole file, never from the draw schedule: a file with both a first field above 12 and a
// second field above 12 reads two ways and is refused. The numbers may come in any order and with
// leading zeros; lines may be in any order (oldest or newest first), end in LF or CRLF, and the
// file may start with a UTF-8 byte-order mark. Blank lines are skipped.

struct ResultsOptions {
    bool dayFirst = false; // numeric dates such as 3/1/1997 read day first
};

struct ResultsDraw {
    int line; // 1-based line number in the file
    int index; // archive index of the draw the line's date names
    Draw draw; // ascending
};

struct ResultsReadResult {
    std::vector<ResultsDraw> draws; // in file order; empty when there are errors
    // At most one per line, in line order, at most `maxErrors`. A file whose dates read two
    // ways, or read month first where --day-first was given, gives a single error and nothing
    // else. A header that names no usable columns is passed over, and the lines are read as
    // they come.
    std::vector<HistoryFileError> errors;
};

// Reads a results file loosely, as described above. Every line's date must be a draw date of the
// game's schedule, and its numbers five distinct numbers 1..35. Collects at most `maxErrors`
// errors (a limit below one counts as one), then stops.
ResultsReadResult ReadResults(std::string_view text, ResultsOptions options, int maxErrors = 20);

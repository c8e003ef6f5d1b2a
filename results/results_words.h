#pragma once

// A reading's facts in words, for whoever shows them: the companion names the orders of dates
// by its options, the merge dialog by its buttons; the reader names neither. Standard library
// only.

#include "history_csv.h"
#include "results_reader.h"

#include <string>
#include <vector>

// How the one who shows a reading names the orders of dates it can be read in.
struct DateOrderWords {
    std::string dayFirst; // what reads dates day first: "--day-first"
    std::string monthFirst; // "--month-first"
    std::string asked; // after one of those, that it was asked for: "was given"
    std::string choose; // what to do where the dates read both ways: "give --day-first or ..."
    // Whether the error of dates that read both ways ends with `choose` (the dialog's buttons
    // stand beside it and say it themselves).
    bool chooseInError = true;
};

// The errors of `read` as the user reads them: an order asked for against a date names how it
// was asked, and the error of dates that read both ways says what to do, where `words` say so.
std::vector<HistoryFileError> ReadErrorsInWords(const ResultsReadResult& read,
    std::vector<HistoryFileError> errors, const DateOrderWords& words);

// Sentences for the summary: how the dates were read ("dates such as 3/1/1997 read day first,
// the one way that makes them draw dates (--month-first reads them the other way)") and which
// lines were passed over ("lines 1-2, 40 passed over: ..."); empty when there is nothing to say.
std::string DateOrderNote(const ResultsReadResult& read, const DateOrderWords& words);
std::string PassedOverNote(const std::vector<int>& lines);

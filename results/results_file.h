#pragma once

#include "results_merge.h"
#include "results_words.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

struct ResultsFilePlan {
    MergePlan plan;
    // Empty when the file was read and every line of it was fine. Otherwise "FILE: problem"
    // when it could not be read at all (plan.refusal is then BadLines with no errors), or one
    // "FILE:LINE: message" line per bad line.
    QString problem;
};

// Reads the results file at `path` ("-" for standard input, which can be read only once, so a
// caller that plans more than once keeps the bytes) into `bytes`. Like the history file, the
// results file must be a regular file of at most 8 MiB. Returns an empty string, or
// "PATH: problem" when it cannot be read.
QString ReadResultsFile(const QString& path, QByteArray& bytes);

// Why a results file could not be read as results at all, as a fact to decide on.
enum class ResultsFileProblem {
    None, // it was read: see `read`
    Refused, // its kind or its contents refuse it (a binary of another kind, a broken workbook)
    NoTable, // it holds no table at all
    NoShownTable, // every table it holds is hidden
    OutOfMemory, // memory ran out while it was read
};

// A results file read as results, once, for every plan made of it.
struct ResultsFile {
    QString path; // names the file in the messages
    // What the file was found to be, for the summary: "a workbook (.xlsx), sheet \"Draws\"",
    // "a web page, table 2", "text in UTF-16LE"; empty for plain UTF-8 (or ASCII) text.
    QString kind;
    // Why the file cannot be read at all, in words ("this is a PDF document, not a results file
    // this program can read: save it as CSV or as a workbook"); `read` is then empty. Empty
    // otherwise.
    QString problem;
    ResultsFileProblem problemKind = ResultsFileProblem::None;
    ResultsReadResult read;
    // The tables the file hides ("sheet \"Old\""), passed over unread: never chosen, however
    // many draws they hold.
    QStringList hiddenTables;
};

// The month and weekday names of the languages results files come in, from the locale data.
const DateWords& LocaleDateWords();

// Reads a results file's bytes, whatever their kind: text in any encoding, a workbook, a web
// page or a JSON export; a binary of another kind is refused with its name. Options without
// words get LocaleDateWords().
ResultsFile ReadResultsOfBytes(
    const QString& path, const QByteArray& bytes, ResultsOptions options);

// The same for a table pasted from the clipboard: its HTML when it has any (a browser or a
// spreadsheet copies that beside the text), else its text. `name` names it in the messages.
ResultsFile ReadResultsOfClipboard(
    const QString& name, const QString& html, const QString& text, ResultsOptions options);

// Results that hold nothing like a table of draws: no table at all, or one none of whose lines
// is a draw or wrong as one.
bool HoldsNoTable(const ResultsFile& file);

// How the file was read, for a summary: its kind, the hidden tables passed over, how its dates
// were read (in `words`) and which lines were passed over, a sentence a line; empty when there
// is nothing to say.
QString ReadingNotes(const ResultsFile& file, const DateOrderWords& words);

// Plans the merge of `file` onto `ours`; the bad lines' messages name the orders of dates in
// `words`.
ResultsFilePlan PlanMergeOfFile(
    const DrawHistory& ours, const ResultsFile& file, bool replace, const DateOrderWords& words);

// Plans a new history of exactly the draws of `file` in place of `ours` (PlanNewHistory).
ResultsFilePlan PlanNewHistoryOfFile(
    const DrawHistory& ours, const ResultsFile& file, const DateOrderWords& words);

// The change a merge makes, as the history's versions name it: "5 draws merged", "2 draws
// replaced", ..., "new history from draw 3401".
QString MergeChange(const MergePlan& plan);

// Today's date on the local clock, for how far behind the schedule a history is.
std::chrono::year_month_day LocalToday();

#pragma once

// Every VIEW of `analyze`, one row each: the views of the program (commands/view_table.h), then
// the answers that have no window (answers/answer_table.h). `analyze` takes each through one
// path: the VIEW named, the options that do not apply refused, the format chosen, then the row
// reads its options and the history and prints its JSON or its table.

#include "cli_options.h"
#include "cli_support.h"
#include "cli_views.h"

#include <QString>

#include <vector>

class DrawHistory;
class QCommandLineParser;

struct CliAnalysis {
    const char* name;
    unsigned options; // the ViewOption bits it takes
    HistoryUse history;
    bool table; // whether --format csv applies
    // Reads the rest of the command line and the history, and prints the JSON or the table.
    CliExit (*print)(const CliAnalysis& analysis, const QCommandLineParser& parser, bool csv,
        const QString& command);
    const CliView* view; // the view's row; null for an answer
    const char* note; // the answer's line on stderr beside its table, or null
};

// The views, then the answers, in the order the help lists them.
const std::vector<CliAnalysis>& CliAnalyses();
// The one VIEW of the command line, or the usage error that ends the command.
CliResult<const CliAnalysis*> ChosenAnalysis(
    const QCommandLineParser& parser, const QString& command);

// Adds --format json|csv to the parser of `analyze`.
void AddFormatOption(QCommandLineParser& parser);
// Whether --format asks for CSV, or the usage error when it is neither json nor csv, or csv for
// a VIEW that has no table.
CliResult<bool> ChosenFormat(
    const QCommandLineParser& parser, const CliAnalysis& analysis, const QString& command);

// What an answer's computation is given: the command line, whose options that do not apply were
// refused, and the row's name and options.
struct AnswerCall {
    const QCommandLineParser& parser;
    const char* name;
    unsigned options;
    bool csv;
    QString command;
};

// The answers' computations, their options read and their history read (answer_table.h).
struct TicketResult;
struct BacktestResult;
struct FairnessResult;
struct PairsResult;
CliResult<TicketResult> AnswerTicket(const AnswerCall& call);
CliResult<BacktestResult> AnswerBacktest(const AnswerCall& call);
CliResult<FairnessResult> AnswerFairness(const AnswerCall& call);
CliResult<PairsResult> AnswerPairs(const AnswerCall& call);

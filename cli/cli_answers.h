#pragma once

#include "cli_views.h"

#include <QString>

#include <vector>

class DrawHistory;
class QCommandLineParser;

// The analyses of `analyze` that answer players' questions and have no window: ticket (how five
// numbers would have done), backtest (whether following a chart beats chance), fairness
// (whether the numbers come up equally often) and pairs (how often each pair or triplet came up
// together, beside chance). Each prints JSON or, with --format csv, a table.
struct CliAnswer {
    // The name and the options it takes (only ticket takes --numbers, which it needs), checked
    // as a view's are; it opens no window.
    CliView view;
    QString (*print)(const DrawHistory& history, const ViewOptions& options, bool csv);
};

const std::vector<CliAnswer>& CliAnswers();
const CliAnswer* FindCliAnswer(const QString& name);

// Adds --format json|csv to the parser of `analyze`.
void AddFormatOption(QCommandLineParser& parser);

// Whether the command asks for CSV: empty `problem` when the format given is fine for `view`
// (json everywhere, csv for the views and answers that are tables), else what is wrong.
struct FormatChoice {
    bool csv = false;
    QString problem;
};
FormatChoice ChosenFormat(const QCommandLineParser& parser, const QString& view);

// What is wrong with `options` for `answer` beyond what ReadViewOptions checks (ticket without
// --numbers), or an empty string.
QString AnswerOptionsProblem(const CliAnswer& answer, const ViewOptions& options);

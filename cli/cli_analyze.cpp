// analyze: a view's computation for the selections its window would show, printed as JSON or
// CSV, with no window made: the selections come from the command rules, as in the program.
#include "cli_answers.h"
#include "cli_commands.h"
#include "cli_options.h"
#include "cli_support.h"
#include "cli_views.h"
#include "cli_wheel.h"
#include "csv_tables.h"
#include "draw_history.h"
#include "selection.h"

#include <QJsonDocument>

int Analyze(const QStringList& arguments)
{
    const QString command = QStringLiteral("analyze");
    QCommandLineParser parser;
    AddViewOptions(parser, ViewCommand::Analyze);
    AddFormatOption(parser);
    AddWheelOptions(parser);
    ParseOrFail(parser, arguments, command);
    // ticket, backtest and fairness open no window: they print straight from the history.
    const QStringList positional = parser.positionalArguments();
    // The wheel reads the history only to play its tickets on it, so it goes its own way.
    if (positional.value(0) == QLatin1String("wheel"))
        return AnalyzeWheel(parser, command);
    const FormatChoice format = ChosenFormat(parser, positional.value(0));
    if (const CliAnswer* answer = positional.size() == 1 ? FindCliAnswer(positional[0]) : nullptr) {
        RefuseWheelOptions(parser, positional[0], command);
        const ViewOptions options = ReadViewOptions(parser, answer->view, command);
        const QString problem
            = format.problem.isEmpty() ? AnswerOptionsProblem(*answer, options) : format.problem;
        if (!problem.isEmpty())
            UsageError(problem, command);
        PrintOut(answer->print(ReadChosenHistory(parser, command), options, format.csv));
        return exitSuccess;
    }
    const CliView& view = ChosenView(parser, command);
    RefuseWheelOptions(parser, positional[0], command);
    const ViewOptions options = ReadViewOptions(parser, view, command);
    if (!format.problem.isEmpty())
        UsageError(format.problem, command);
    const DrawHistory history = ReadChosenHistory(parser, command);
    QString problem;
    const Selections selections = ViewSelections(view, options, history, problem);
    if (!problem.isEmpty())
        UsageError(problem, command);
    if (format.csv) {
        PrintOut(CsvTable(QLatin1String(view.name), selections, history));
        return exitSuccess;
    }
    PrintOut(QString::fromUtf8(
                 QJsonDocument(view.json(selections, history)).toJson(QJsonDocument::Compact))
        + QLatin1Char('\n'));
    return exitSuccess;
}

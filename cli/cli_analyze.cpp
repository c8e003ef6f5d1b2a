// analyze: a view's computation for the selections its window would show, printed as JSON or
// CSV, with no window made: the selections come from the command rules, as in the program.
#include "cli_answers.h"
#include "cli_commands.h"
#include "cli_options.h"
#include "cli_history_source.h"
#include "cli_support.h"
#include "cli_views.h"
#include "cli_wheel.h"
#include "csv_tables.h"
#include "draw_history.h"
#include "selection.h"

#include <QJsonDocument>

CliExit Analyze(const QStringList& arguments)
{
    const QString command = QStringLiteral("analyze");
    QCommandLineParser parser;
    AddViewOptions(parser, ViewCommand::Analyze);
    AddFormatOption(parser);
    AddWheelOptions(parser);
    if (std::optional<CliExit> ended = ParseOrFail(parser, arguments, command))
        return *ended;
    // ticket, backtest and fairness open no window: they print straight from the history.
    const QStringList positional = parser.positionalArguments();
    // The wheel reads the history only to play its tickets on it, so it goes its own way.
    if (positional.value(0) == QLatin1String("wheel"))
        return AnalyzeWheel(parser, command);
    const FormatChoice format = ChosenFormat(parser, positional.value(0));
    if (const CliAnswer* answer = positional.size() == 1 ? FindCliAnswer(positional[0]) : nullptr) {
        if (std::optional<CliExit> refused = RefuseWheelOptions(parser, positional[0], command))
            return *refused;
        const CliResult<ViewOptions> options = ReadViewOptions(parser, answer->view, command);
        if (options.ends())
            return options.exit();
        const QString problem
            = format.problem.isEmpty() ? AnswerOptionsProblem(*answer, *options) : format.problem;
        if (!problem.isEmpty())
            return UsageError(problem, command);
        const CliResult<DrawHistory> history = ReadChosenHistory(parser, command);
        if (history.ends())
            return history.exit();
        return PrintAndSucceed(answer->print(*history, *options, format.csv));
    }
    const CliResult<const CliView*> chosen = ChosenView(parser, command);
    if (chosen.ends())
        return chosen.exit();
    const CliView& view = **chosen;
    if (std::optional<CliExit> refused = RefuseWheelOptions(parser, positional[0], command))
        return *refused;
    const CliResult<ViewOptions> options = ReadViewOptions(parser, view, command);
    if (options.ends())
        return options.exit();
    if (!format.problem.isEmpty())
        return UsageError(format.problem, command);
    const CliResult<DrawHistory> history = ReadChosenHistory(parser, command);
    if (history.ends())
        return history.exit();
    QString problem;
    const Selections selections = ViewSelections(view, *options, *history, problem);
    if (!problem.isEmpty())
        return UsageError(problem, command);
    if (format.csv)
        return PrintAndSucceed(CsvTable(QLatin1String(view.name), selections, *history));
    return PrintAndSucceed(
        QString::fromUtf8(
            QJsonDocument(view.json(selections, *history)).toJson(QJsonDocument::Compact))
        + QLatin1Char('\n'));
}

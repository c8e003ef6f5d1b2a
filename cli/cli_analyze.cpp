// analyze: a view's computation for the selections its window would show, or an answer that has
// no window, printed as JSON or CSV with no window made: a view's selections come from the
// command rules, as in the program.
#include "cli_answers.h"
#include "cli_commands.h"
#include "cli_options.h"
#include "cli_support.h"
#include "cli_wheel.h"

#include <QCommandLineParser>

CliExit Analyze(const QStringList& arguments)
{
    const QString command = QStringLiteral("analyze");
    QCommandLineParser parser;
    AddViewOptions(parser, ViewCommand::Analyze);
    AddFormatOption(parser);
    AddWheelOptions(parser);
    if (std::optional<CliExit> ended = ParseOrFail(parser, arguments, command))
        return *ended;
    const CliResult<const CliAnalysis*> chosen = ChosenAnalysis(parser, command);
    if (chosen.ends())
        return chosen.exit();
    const CliAnalysis& analysis = **chosen;
    if (std::optional<CliExit> refused = RefuseOptionsThatDoNotApply(
            parser, analysis.name, analysis.options, analysis.history, command))
        return *refused;
    const CliResult<bool> csv = ChosenFormat(parser, analysis, command);
    if (csv.ends())
        return csv.exit();
    return analysis.print(analysis, parser, *csv, command);
}

#pragma once

// Reading tallgrass-cli's command lines: parsing, numbers and positional files, and the view
// options, each checked, with a usage error (status 2) for anything wrong. Each returns the exit
// in place of its value when the command must end (cli_support.h). The history a command reads
// is in cli_history_source.h, the --out file in cli_out_path.h.

#include "cli_support.h"
#include "cli_views.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// Parses `arguments` (arguments[0] names the command) with --help added; prints the command's
// help and ends with status 0 on --help.
[[nodiscard]] std::optional<CliExit> ParseOrFail(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command);

// ParseOrFail for a command that takes options alone: a positional argument is a usage error.
[[nodiscard]] std::optional<CliExit> ParseOptionsOnly(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command);

// `text` as a whole number in low..high, else a usage error naming `what`.
CliResult<int> ParseInteger(
    const QString& text, int low, int high, const QString& what, const QString& command);

// The one positional FILE of a command that takes exactly one.
CliResult<QString> OnePositionalFile(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command);

// Which command the view options are for: analyze also takes the answers that have no window.
enum class ViewCommand { Render, Analyze };
// The view options (--span, --number, ...) and the history options.
void AddViewOptions(QCommandLineParser& parser, ViewCommand command);
// The one positional VIEW, a usage error when it is missing or another argument follows.
CliResult<QString> ChosenViewName(const QCommandLineParser& parser, const QString& command);
CliResult<const CliView*> ChosenView(const QCommandLineParser& parser, const QString& command);

// Whether a VIEW reads a history: every view and most answers do; the wheel only to play its
// tickets on, with --against-history.
enum class HistoryUse { Reads, ToPlay };

// The one check of the options that do not apply to VIEW `name`, which takes the ViewOption
// bits `options`: a usage error "--OPTION does not apply to view 'NAME'" for the first option
// given that it does not take (the wheel's options first, then the views'), and for a VIEW that
// reads a history only to play on, one for --history or --builtin without --against-history.
// An option the parser does not know is never given.
[[nodiscard]] std::optional<CliExit> RefuseOptionsThatDoNotApply(const QCommandLineParser& parser,
    const char* name, unsigned options, HistoryUse history, const QString& command);

// The values of the view options that `options` (ViewOption bits) takes, and the history
// options, each checked; the options not taken are RefuseOptionsThatDoNotApply's.
CliResult<ViewOptions> ReadViewOptions(
    const QCommandLineParser& parser, unsigned options, const QString& command);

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
CliResult<const CliView*> ChosenView(const QCommandLineParser& parser, const QString& command);
// The view options given, checked against what `view` takes.
CliResult<ViewOptions> ReadViewOptions(
    const QCommandLineParser& parser, const CliView& view, const QString& command);

#pragma once

// Reading tallgrass-cli's command lines: the options every command shares, the history it reads,
// the view options, and the --out file, each checked, with a usage error (status 2) for anything
// wrong. Each returns the exit in place of its value when the command must end (cli_support.h).

#include "cli_support.h"
#include "cli_views.h"
#include "draw_history.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// Parses `arguments` (arguments[0] names the command) with --help added; prints the command's
// help and ends with status 0 on --help.
[[nodiscard]] std::optional<CliExit> ParseOrFail(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command);

// `text` as a whole number in low..high, else a usage error naming `what`.
CliResult<int> ParseInteger(
    const QString& text, int low, int high, const QString& what, const QString& command);

// The one positional FILE of a command that takes exactly one.
CliResult<QString> OnePositionalFile(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command);

// --history FILE and --builtin.
void AddHistoryOptions(QCommandLineParser& parser);

// The history the command reads: --history FILE ("-" is stdin), --builtin, or else the user's
// file when it exists and the built-in history when it does not. An invalid FILE ends the
// command with status 1 and its errors; so does a user's history that has no place (HOME unset).
CliResult<DrawHistory> ReadChosenHistory(const QCommandLineParser& parser, const QString& command);
// The user's history file at `path`, or the built-in history when there is no file at all (a
// link to nothing is an error). An invalid or unreadable file ends the command with status 1
// and its errors, followed by `whenInvalid` on a line of its own when that is given.
CliResult<DrawHistory> ReadUsersHistory(const QString& path, const QString& whenInvalid = {});

// Which command the view options are for: analyze also takes the answers that have no window.
enum class ViewCommand { Render, Analyze };
// The view options (--span, --number, ...) and the history options.
void AddViewOptions(QCommandLineParser& parser, ViewCommand command);
CliResult<const CliView*> ChosenView(const QCommandLineParser& parser, const QString& command);
// The view options given, checked against what `view` takes.
CliResult<ViewOptions> ReadViewOptions(
    const QCommandLineParser& parser, const CliView& view, const QString& command);

// --out FILE, checked before anything is read or written. A usage error when FILE is empty, a
// folder, something that is neither a regular file, a FIFO nor a character device, or when it
// is (links followed, by device and inode, or by folder and name when it does not exist yet) the
// history the command reads, the user's history file, its backup or its lock: only the
// program's saves and `history import` write those. "-" is stdout. `pngOnly`: a name that does not
// end in .png is a usage error too, unless it is "-", a FIFO or a character device.
CliResult<QString> CheckedOutPath(
    const QCommandLineParser& parser, const QString& command, bool pngOnly);

#pragma once

// The history a tallgrass-cli command reads: --history FILE, --builtin, or the user's file.

#include "cli_support.h"
#include "draw_history.h"

#include <QCommandLineParser>
#include <QString>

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

// The --history FILE given, or an empty string; a usage error for --history with --builtin or
// an empty FILE.
CliResult<QString> HistoryOption(const QCommandLineParser& parser, const QString& command);

#pragma once

// The commands of tallgrass-cli, one function each. `arguments` holds the command's own words
// and options, with arguments[0] naming the command; a function returns how the command ends, its
// exit status and message (cli_support.h). cli_dispatch.cpp maps the command lines to them.

#include "cli_support.h"

#include <QStringList>

CliExit Render(const QStringList& arguments);
CliExit Analyze(const QStringList& arguments);
CliExit HistoryExport(const QStringList& arguments);
CliExit HistoryCheck(const QStringList& arguments);
CliExit HistoryImport(const QStringList& arguments);
CliExit HistoryMerge(const QStringList& arguments);
CliExit HistoryUpdate(const QStringList& arguments);
CliExit HistoryVersions(const QStringList& arguments);
CliExit HistoryUndo(const QStringList& arguments);

#pragma once

// The commands of tallgrass-cli, one function each. `arguments` holds the command's own words
// and options, with arguments[0] naming the command; a function returns the exit status or ends
// with a CliExit (cli_support.h). cli_dispatch.cpp maps the command lines to them.

#include <QStringList>

int Render(const QStringList& arguments);
int Analyze(const QStringList& arguments);
int HistoryExport(const QStringList& arguments);
int HistoryCheck(const QStringList& arguments);
int HistoryImport(const QStringList& arguments);
int HistoryMerge(const QStringList& arguments);

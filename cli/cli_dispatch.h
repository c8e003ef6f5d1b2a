#pragma once

#include "cli_support.h"

#include <QString>
#include <QStringList>

// One command of tallgrass-cli: the words that name it and the function that runs it.
struct CliCommand {
    // "render", or a group and its command: "history export".
    const char* words;
    // Gets the arguments after the words, with arguments[0] "tallgrass-cli WORDS".
    CliExit (*run)(const QStringList& arguments);
};

// Every command, in the order the help lists them; a new command is one more row.
extern const CliCommand cliCommands[];
extern const int cliCommandCount;

// Runs the command that `arguments` (the whole command line, the program first) names, or the
// top-level --help and --version. A missing or unknown command, or a group without its command
// ("history" alone), is a usage error. Returns how the command ended.
CliExit RunCliCommand(const QStringList& arguments);

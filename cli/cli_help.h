#pragma once

#include <QString>

// The --help texts of tallgrass-cli. A subcommand's text is Qt's option list for its parser
// framed by the subcommand's own usage line, the VIEWs and the options each takes, the exit
// status and examples; the man page tallgrass-cli(1) says the same at length.

// `tallgrass-cli --help`.
QString TopHelp();
// `tallgrass-cli history --help`.
QString HistoryHelp();
// The help of `command` ("render", "analyze", "history export", "history check",
// "history import"), around `optionsHelp`, the help text of the command's QCommandLineParser.
QString CommandHelp(const QString& command, const QString& optionsHelp);

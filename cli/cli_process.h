#pragma once

// How the two programs behind tallgrass-cli run a command line: tallgrass-cli itself, which
// needs no display and builds no window, and the renderer it hands `render` to, which shows
// the program's windows off screen.

#include <QStringList>

// What both do before anything else: a standard stream the caller closed (`>&-`) is held by
// /dev/null opened for reading, so that output meant for it is reported as failed instead of
// landing in the next file opened; SIGXFSZ is ignored, so that a write past `ulimit -f` fails
// with "File too large" and is reported; and Qt's own notes are kept off stderr but for its
// critical messages.
void PrepareCliProcess();

// Runs the command line `arguments` (the program's name first) and closes stdout, checked.
// Returns the exit status.
int RunCliProcess(const QStringList& arguments);

// The arguments of `main` as Qt strings, decoded as QCoreApplication decodes them.
QStringList CliArguments(int argc, char** argv);

#pragma once

// The file a tallgrass-cli command writes with --out.

#include "cli_support.h"

#include <QCommandLineParser>
#include <QString>

// --out FILE, checked before anything is read or written. A usage error when FILE is empty, a
// folder, something that is neither a regular file, a FIFO nor a character device, or when it
// is (links followed, by device and inode, or by folder and name when it does not exist yet) the
// history the command reads, the user's history file, its backup, its lock, its versions'
// folder or a file in it: only the program's saves and the history commands that change the
// history write those. "-" is stdout. `pngOnly`: a name that does not
// end in .png is a usage error too, unless it is "-", a FIFO or a character device.
CliResult<QString> CheckedOutPath(
    const QCommandLineParser& parser, const QString& command, bool pngOnly);

#pragma once

// What every tallgrass-cli command shares: its exit statuses, how it ends with a message, and
// its checked output.

#include <QString>

constexpr int exitSuccess = 0;
constexpr int exitInvalidData = 1;
constexpr int exitUsage = 2;

// Ends the command with a status and a message for stderr (none when empty).
struct CliExit {
    int status;
    QString message;
};

// Throws a CliExit with status 2: "tallgrass-cli: MESSAGE" and the hint
// "Try 'tallgrass-cli COMMAND --help'." (COMMAND left out when empty), a line each.
[[noreturn]] void UsageError(const QString& message, const QString& command);

// Throws a CliExit with status 1 and `message` as it stands.
[[noreturn]] void DataError(const QString& message);

// Writes `text` to stdout, every write checked: one that fails ends the command with status 1
// and "tallgrass-cli: cannot write to stdout: REASON".
void PrintOut(const QString& text);

// PrintOut for the report of a change already made: should stdout fail, the message says that
// the change was made all the same ("...: No space left on device; the history was merged all
// the same" for `change` "merged"), so that the failure does not read as a failed change.
void PrintOutAfterChange(const QString& text, const QString& change);

// Writes `text` to stderr; nothing more can be done when that fails.
void PrintError(const QString& text);

// At the end of the process: flushes and closes stdout, checked like every write before. Returns
// the message that says why that failed, or an empty string (a stdout that was never open, and
// never written, is no failure).
QString CloseStdout();

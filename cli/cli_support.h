#pragma once

// What every tallgrass-cli command shares: its exit statuses, how it ends with a message, and
// its checked output.
//
// A command returns how it ends, a CliExit, up to main; a step that can end it returns the exit
// in place of its value (CliResult), or std::optional<CliExit> when it has no value. Nothing is
// thrown.

#include "outcome.h"

#include <QString>

#include <optional>
#include <utility>

constexpr int exitSuccess = 0;
constexpr int exitInvalidData = 1;
constexpr int exitUsage = 2;
// Try again later (sysexits' EX_TEMPFAIL): history update while the analyzer holds the lock.
constexpr int exitTryLater = 75;

// How the command ends: a status and a message for stderr (none when empty).
struct [[nodiscard]] CliExit {
    int status = exitSuccess;
    QString message;
};

// The end of a command that went through.
inline CliExit Success()
{
    return {};
}

// A step's value, or the exit that ends the command instead.
template <typename Value> class [[nodiscard]] CliResult {
public:
    CliResult(Value value)
        : m_value(std::move(value))
    { }
    CliResult(CliExit exit)
        : m_exit(std::move(exit))
    { }

    // True when the step ended the command: then exit() says how.
    bool ends() const { return !m_value.has_value(); }
    CliExit exit() const { return m_exit; }

    Value& operator*() { return *m_value; }
    const Value& operator*() const { return *m_value; }
    Value* operator->() { return &*m_value; }
    const Value* operator->() const { return &*m_value; }

private:
    std::optional<Value> m_value;
    CliExit m_exit;
};

// Status 2: "tallgrass-cli: MESSAGE" and the hint "Try 'tallgrass-cli COMMAND --help'."
// (COMMAND left out when empty), a line each.
CliExit UsageError(const QString& message, const QString& command);

// Status 1 and `message` as it stands.
CliExit DataError(const QString& message);

// What a write of the store comes to: nothing for Ok; status 1 and "tallgrass-cli: " with the
// facts for Refused and Failed. NotSynced is done: the new file is whole and in place, so the
// command goes on (status 0) and only warns, with the same line on stderr.
[[nodiscard]] std::optional<CliExit> AfterWrite(const Outcome& outcome);

// Writes `text` to stdout, every write checked: one that fails ends the command with status 1
// and "tallgrass-cli: cannot write to stdout: REASON".
[[nodiscard]] std::optional<CliExit> PrintOut(const QString& text);

// PrintOut for the report of a change already made: should stdout fail, the message says that
// the change was made all the same ("...: No space left on device; the history was merged all
// the same" for `change` "merged"), so that the failure does not read as a failed change.
[[nodiscard]] std::optional<CliExit> PrintOutAfterChange(
    const QString& text, const QString& change);

// PrintOut, then the end of a command that went through.
CliExit PrintAndSucceed(const QString& text);

// Writes `text` to stderr; nothing more can be done when that fails.
void PrintError(const QString& text);

// At the end of the process: flushes and closes stdout, checked like every write before. Returns
// the message that says why that failed, or an empty string (a stdout that was never open, and
// never written, is no failure).
QString CloseStdout();

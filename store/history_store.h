#pragma once

// Keeping the user's history on disk: where it lives, reading it, the program's start-up, its
// saves and the import's replacement. Every file is written through file_writer.h; the history
// is written only under its lock (history_lock.h).

#include "draw_history.h"
#include "file_writer.h"
#include "history_csv.h"
#include "history_file_stamp.h"
#include "history_lock.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// Where the user's history file lives: $XDG_DATA_HOME/tallgrass/draws.csv when XDG_DATA_HOME is
// an absolute path, else $HOME/.local/share/tallgrass/draws.csv (an empty or relative
// XDG_DATA_HOME is ignored, as the XDG base directory rules say).
struct HistoryLocation {
    QString path; // empty when there is no usable place
    QString problem; // why not, naming the variable: "HOME is not set", ...
};
HistoryLocation UserHistoryLocation();

// UserHistoryLocation().path: empty when HOME cannot be used either.
QString DefaultHistoryPath();

struct HistoryReadResult {
    std::optional<DrawHistory> history; // set when the file was read and is valid
    QString errorText; // "FILE:LINE: message" lines, one per error, when it is not
};

// The errors of a file as the readers report them: one "FILE:LINE: message" line each, joined
// by newlines; empty when there are none.
QString FileErrorLines(const QString& path, const std::vector<HistoryFileError>& errors);

// Reads and checks a history file; "-" reads standard input. A missing or unreadable file is an
// error too.
HistoryReadResult ReadHistoryFile(const QString& path, int maxErrors = 20);

// The stamp of the file at `path` now (links followed); exists is false when there is none.
HistoryFileStamp StampHistoryFile(const QString& path);

struct StartupHistory {
    DrawHistory history;
    // Empty when the user's file was read or absent; otherwise what was wrong with it and where
    // it now is, for the message box that tells the user.
    QString problem;
    // Set when saves must be refused for the rest of the run: the file could not be read (saving
    // would replace a file the program never saw), or it was invalid and could not be moved
    // aside. Says why, and what to do.
    QString saveRefusal;
    // The file as it was read, for HistoryChangedRefusal.
    HistoryFileStamp stamp;
};

// The history the program starts with: the file at `path` when it is valid, the built-in
// history when it is absent. An invalid file is moved aside as
// `draws.csv.invalid-YYYYMMDD-HHMMSS` (local time, never overwriting an earlier one) and the
// built-in history is used; nothing is ever deleted. A file that cannot be read at all (no
// permission, a link to nothing, a loop of links, a folder) is not invalid: it stays where it
// is, the built-in history is used and saves are refused.
StartupHistory LoadStartupHistory(const QString& path);

// The same, with `now` (local time) naming the moved-aside file; a further file moved aside in
// the same second gets a suffix -2, -3, ...
StartupHistory LoadStartupHistory(const QString& path, const QDateTime& now);

// Everything the program needs from the store at start-up, in order: the history's place, its
// lock, the removal of temporaries a killed save left (only once the lock is held), and the
// history. `lock` is null when the place is unusable.
struct ProgramHistory {
    QString path; // empty when there is no usable place: see start.saveRefusal
    std::unique_ptr<HistoryLock> lock;
    // Another copy of the program holds the lock: `message` says which process and which file,
    // and the program ends.
    bool anotherCopyRuns = false;
    // For the user at start-up: every problem found, or empty.
    QString message;
    StartupHistory start { BuiltInHistory(), {}, {}, {} };
};
ProgramHistory OpenProgramHistory(const HistoryLocation& location);
ProgramHistory OpenProgramHistory(const HistoryLocation& location, const QDateTime& now);

// Removes the temporaries beside `path` that the file writer made for the history or its backup
// (draws.csv.tmp-XXXXXX, draws.csv.bak.tmp-XXXXXX) and that a killed write left; nothing else.
// Call only while holding the lock. Returns how many were removed.
int RemoveLeftoverTemporaries(const QString& path);

// Writes `history` to `path` atomically through WriteFileChecked, creating the folder when
// needed. Returns an empty string on success, else why the file could not be written; the old
// file is then left as it was. (Should only the final sync of the folder fail, the new file is
// already in place; that is reported too.)
QString SaveHistoryFile(const QString& path, const DrawHistory& history);

// Empty when the file at `path` still matches `stamp`, the way the program last read or wrote
// it; else the refusal of a save, in words for the user: that the file was changed on disk and
// how to load it (start the program again).
QString HistoryChangedRefusal(const QString& path, const HistoryFileStamp& stamp);

// What replacing the history file did. Every message says what really happened.
struct HistoryReplacement {
    enum class Result {
        Replaced, // the history holds the new draws; backupPath (if set) the old file
        NotLocked, // the lock could not be taken: nothing was written
        NothingChanged, // a write failed before the renames: both files are as they were
        BackupRenewed, // the backup was renewed, then the history's rename failed: it is unchanged
        NotSynced, // both renamed, but their folder could not be synced to disk
    };
    Result result = Result::NothingChanged;
    // PATH.bak when there was a history file to keep, else empty.
    QString backupPath;
    // Empty for Replaced; otherwise what happened, e.g. "cannot write PATH.bak: No space left on
    // device; nothing changed".
    QString message;
};

// The import rule, under `lock`, which the caller holds for `path` (else NotLocked): when there
// is a history file, writes and syncs a copy of its bytes into the backup's temporary (with the
// file's own permission bits), then writes and syncs `history` into the history's temporary,
// then renames the backup's temporary to PATH.bak and, last, the history's to PATH, and syncs
// the folder. Any failure removes the temporaries not yet renamed. A file at `path` that cannot
// be read changes nothing either.
HistoryReplacement ReplaceHistoryFile(
    const HistoryLock& lock, const QString& path, const DrawHistory& history);

// Why `lock` was not taken, after TryLock answered `outcome` (not Acquired): its problem(), with
// "close that program and try again" when a live process holds it, then "; nothing changed".
QString LockRefusal(const HistoryLock& lock, HistoryLock::Outcome outcome);

// Takes the lock of `path` (NotLocked with LockRefusal as message when it cannot), then
// ReplaceHistoryFile, then releases the lock.
HistoryReplacement ReplaceHistoryUnderLock(const QString& path, const DrawHistory& history);

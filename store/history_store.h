#pragma once

// Keeping the user's history on disk: where it lives, reading it, the program's start-up, its
// saves, the import's replacement and the versions kept before every change (history_versions.h).
// Every file is written through file_writer.h; the history is written only under its lock
// (history_lock.h).

#include "draw_history.h"
#include "file_writer.h"
#include "history_csv.h"
#include "history_file_stamp.h"
#include "history_lock.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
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

// How many errors of an invalid file start-up reads; more may follow.
constexpr int startupErrorsRead = 20;

// What start-up found at the history's path, as facts; the program puts them into words.
struct StartupHistory {
    enum class Found {
        Fine, // the file was read, or there is none
        Unreadable, // it cannot be read at all (it may well be a good history): left as it is
        Invalid, // it was read and is no history: moved aside to movedTo, or left there
    };
    explicit StartupHistory(DrawHistory used)
        : history(std::move(used))
    { }

    DrawHistory history;
    QString path; // the file looked at
    Found found = Found::Fine;
    // Unreadable: why ("cannot read the file: Permission denied"); Invalid: why it is no history
    // when it is too large to be one, else empty.
    QString why;
    // Invalid: what is wrong with its text, in line order, at most startupErrorsRead.
    std::vector<HistoryFileError> errors;
    // Invalid: where the file now is; empty when it could not be moved aside (moveProblem).
    QString movedTo;
    QString moveProblem;
    // The file as it was read, for HistoryChangedRefusal.
    HistoryFileStamp stamp;

    // Saves must be refused for the rest of the run: they would replace a file the program
    // never saw (Unreadable), or one left in place (Invalid, not moved).
    bool refusesSaves() const
    {
        return found == Found::Unreadable || (found == Found::Invalid && movedTo.isEmpty());
    }
};

// The history the program starts with from the file at `path`: the file when it is valid, the
// built-in history when it is absent. An invalid file is moved aside as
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
    QString path; // empty when there is no usable place: placeProblem says why
    QString placeProblem; // naming the variable: "the user's history file has no place: ..."
    std::unique_ptr<HistoryLock> lock;
    HistoryLock::Result locked = HistoryLock::Result::Unavailable;
    // Another copy of the program holds the lock (lock->Refusal() names it), or a command of the
    // companion that did not let go within companionLockPatience, and the program ends.
    bool anotherCopyRuns = false;
    StartupHistory start { BuiltInHistory() };

    // Saves must be refused for the rest of the run: no place, no lock, or the file's state.
    bool refusesSaves() const
    {
        return path.isEmpty() || locked != HistoryLock::Result::Acquired || start.refusesSaves();
    }
};
ProgramHistory OpenProgramHistory(const HistoryLocation& location);
ProgramHistory OpenProgramHistory(const HistoryLocation& location, const QDateTime& now);

// Removes the temporaries beside `path` that the file writer made for the history or its backup
// (draws.csv.tmp-XXXXXX, draws.csv.bak.tmp-XXXXXX) and that a killed write left; nothing else.
// Call only while holding the lock. Returns how many were removed.
int RemoveLeftoverTemporaries(const QString& path);

// Writes `history` to `path` atomically through ReplaceFileChecked, creating the folder when
// needed. Ok; Failed (CreateFolder, WriteFile), the old file then left as it was; or NotSynced,
// the new file in place but its folder not synced.
Outcome SaveHistoryFile(const QString& path, const DrawHistory& history);

// Ok when the file at `path` still matches `stamp`, the way the program last read or wrote it;
// else Refused (ChangedOnDisk): the file was changed on disk, and a save would undo that.
Outcome HistoryChangedRefusal(const QString& path, const HistoryFileStamp& stamp);

// Every change of the user's history goes through here (a saved draw, a merge, an import, an
// undo), under `lock`, which the caller holds for `path` (else Refused, NotLocked). `change`
// names it in a few words ("5 draws merged", "draw 372 entered"; history_versions.h has them).
// When there is a history file, a copy of its bytes is written and synced into the backup's
// temporary (with the file's own permission bits). Then the file as it is (the built-in
// history where there is none) is kept as a version, with `change` (history_versions.h); a
// version that cannot be kept stops the change. Then `history` is written and synced into the
// history's temporary, the backup's temporary renamed to PATH.bak and, last, the history's to
// PATH, and the folder synced; once the change is in place, versions beyond the newest 20 are
// removed. Any failure removes the temporaries not yet renamed and the version just kept. A
// file at `path` that cannot be read changes nothing either. The outcome is `replacing`, with
// backupPath set (PATH.bak) when there was a history file to keep and keptVersion the number of
// the version kept:
//   Ok         the history holds the new draws, the backup and the version the old file
//   Failed     a step before the renames failed: the files are as they were; or, kept
//              BackupRenewed, the backup was renewed and then the history's rename failed
//   NotSynced  both renamed, but their folder could not be synced to disk
Outcome ReplaceHistoryFile(const HistoryLock& lock, const QString& path, const DrawHistory& history,
    const QString& change);

// Why `lock` was not taken, after a TryLock that did not acquire, as a replacement's refusal.
Outcome LockRefusal(const HistoryLock& lock);

// Takes the lock of `path`, waiting up to `patience` for another command of the companion
// (HistoryLock::LockWaiting; LockRefusal when it cannot), then ReplaceHistoryFile, then
// releases the lock.
Outcome ReplaceHistoryUnderLock(const QString& path, const DrawHistory& history,
    const QString& change, std::chrono::milliseconds patience = {});

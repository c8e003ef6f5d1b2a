#pragma once

#include "draw_history.h"
#include "history_file_stamp.h"
#include "outcome.h"

#include <QString>

#include <string>

class HistoryLock;

// Where the session's history is saved: set when the session starts (and by tests); Commit
// renews the stamp.
struct SessionFile {
    // The user's history file, where saves go; empty when the history is not saved anywhere.
    std::string path;
    // Why saves to path are refused, or empty when they may go there: set at start-up when an
    // invalid file at path could not be moved aside, which a save would replace.
    std::string saveRefusal;
    // The history file as the program last read or wrote it: a save refuses to write over a
    // file that someone else has changed since.
    HistoryFileStamp stamp;
    // The lock of path that the program holds while it runs, or null when it holds none.
    const HistoryLock* lock = nullptr;
};

// The one owner of the program's history: the history, its file, and the one change of both.
// Windows see it only as const (AppState); every save of a draw, merge, undo or good version
// put back goes through Commit, which the shell carries out.
class HistorySession {
public:
    explicit HistorySession(DrawHistory initial, SessionFile savedTo = {})
        : file(std::move(savedTo))
        , m_history(std::move(initial))
    { }

    const DrawHistory& history() const { return m_history; }

    // Writes `updated` to file.path (nowhere when it is empty: Ok) through the store's one
    // change of the history (ReplaceHistoryFile), which keeps the file as it was as PATH.bak and
    // as a version named by `change` ("draw 372 entered"; history_versions.h), under the
    // program's lock (file.lock; without one, as in tests, the lock is taken for the write, and
    // refused, LockHeld, while another holds it). file.stamp is kept up to date. `updated`
    // becomes the session's history once the save has put the file in place (Ok or NotSynced:
    // a save whose folder sync failed has put the new file in place, and the session must then
    // hold what the file holds, or its next save would silently undo this one); otherwise the
    // history stays as it was. Refused, nothing tried: SavesRefused (file.saveRefusal, in
    // words), or ChangedOnDisk when the file changed since the program read or wrote it.
    // Failed: the file is as it was, and no version was kept.
    Outcome Commit(DrawHistory updated, const QString& change);

    SessionFile file;

private:
    DrawHistory m_history;
};

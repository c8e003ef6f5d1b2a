#pragma once

#include "draw_history.h"

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

// Where the user's history file lives: $XDG_DATA_HOME/tallgrass/draws.csv, or
// ~/.local/share/tallgrass/draws.csv when XDG_DATA_HOME is unset or empty.
QString DefaultHistoryPath();

struct HistoryReadResult {
    std::optional<DrawHistory> history; // set when the file was read and is valid
    QString errorText; // "FILE:LINE: message" lines, one per error, when it is not
};

// Reads and checks a history file. A missing or unreadable file is an error too.
HistoryReadResult ReadHistoryFile(const QString& path, int maxErrors = 20);

struct StartupHistory {
    DrawHistory history;
    // Empty when the user's file was read or absent; otherwise what was wrong with it and where
    // it now is, for the message box that tells the user.
    QString problem;
    // Set when the invalid file could not be moved aside and is still at the path: why saves
    // must be refused, since a save would replace the user's file.
    QString saveRefusal;
};

// The history the program starts with: the file at `path` when it is valid, the built-in
// history when it is absent. An invalid file is moved aside as
// `draws.csv.invalid-YYYYMMDD-HHMMSS` (local time, never overwriting an earlier one) and the
// built-in history is used; nothing is ever deleted.
StartupHistory LoadStartupHistory(const QString& path);

// The same, with `now` (local time) naming the moved-aside file; a further file moved aside in
// the same second gets a suffix -2, -3, ...
StartupHistory LoadStartupHistory(const QString& path, const QDateTime& now);

// Writes `history` to `path` atomically: a temporary file in the same folder, flushed and synced,
// then renamed over the old file. Creates the folder when needed. Returns an empty string on
// success, else why the file could not be written; the old file is then left as it was. (Should
// only the final sync of the folder fail, the new file is already in place; that is reported too.)
QString SaveHistoryFile(const QString& path, const DrawHistory& history);

// The lock `draws.csv.lock` beside the history file, held while one program writes the
// history. A lock left by a process that no longer exists is taken over.
class HistoryLock {
public:
    enum class Outcome { Acquired, HeldByAnother, Unavailable };

    explicit HistoryLock(const QString& historyPath);
    ~HistoryLock();

    // Tries once, without waiting. Unavailable means the lock file could not be made at all (a
    // folder that cannot be created or written), which is not another program's doing.
    Outcome TryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};

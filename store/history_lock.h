#pragma once

#include <QString>

// The lock `draws.csv.lock` beside the history file, held by the one program that may write the
// history: the analyzer while it runs, `tallgrass-cli history import` and `history merge` while
// they write.
//
// The lock is the kernel's advisory lock (flock) on that file, so it ends with its process,
// however the process ends. What the file holds (the holder's process id, program and host, a
// line each) only names the holder in messages: a lock file that no live process holds is stale
// and taken over, whatever it says (empty, garbage, a dead process, some other program's id).
class HistoryLock {
public:
    enum class Outcome {
        Acquired,
        HeldByAnother, // a live process holds it
        Unavailable, // no lock can be taken here at all: see problem()
    };

    explicit HistoryLock(const QString& historyPath);
    // Releases the lock: removes the lock file while still holding it.
    ~HistoryLock();
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    // Tries once, without waiting; Acquired again when this object holds the lock already.
    Outcome TryLock();

    bool isLocked() const { return m_descriptor >= 0; }
    const QString& lockPath() const { return m_lockPath; }

    // After a TryLock that did not acquire: why, naming the lock file, e.g. "the lock
    // /home/u/.local/share/tallgrass/draws.csv.lock is held by process 4242 (tallgrass)" or
    // "cannot take the lock /x/draws.csv.lock: it is a folder, not a lock file".
    const QString& problem() const { return m_problem; }

private:
    QString m_lockPath;
    QString m_problem;
    int m_descriptor = -1;
};

#pragma once

#include "outcome.h"

#include <QString>

// The lock `draws.csv.lock` beside the history file, held by the one program that may write the
// history: the analyzer while it runs, `tallgrass-cli history import` and `history merge` while
// they write.
//
// The lock is the kernel's advisory lock (flock) on that file, so it ends with its process,
// however the process ends. What the file holds (the holder's process id, program and host, a
// line each) only names the holder in messages: a lock file that no live process holds is stale
// and taken over, whatever it says (empty, garbage, a dead process, some other program's id).
//
// The file itself stays when the lock is released, and nothing of ours ever removes it: the
// kernel's lock is what counts, and a file that is never removed cannot be swapped for another
// between one process's open and its flock, so every opener locks the same file.
class HistoryLock {
public:
    enum class Result {
        Acquired,
        HeldByAnother, // a live process holds it
        Unavailable, // no lock can be taken here at all: see Refusal()
    };

    explicit HistoryLock(const QString& historyPath);
    // Releases the lock; the file stays.
    ~HistoryLock();
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    // Tries once, without waiting; Acquired again when this object holds the lock already.
    [[nodiscard]] Result TryLock();

    bool isLocked() const { return m_descriptor >= 0; }
    const QString& lockPath() const { return m_lockPath; }

    // After a TryLock that did not acquire: why, as a refusal naming the lock file, LockHeld
    // with the holder ("process 4242 (tallgrass)") or LockUnavailable with the reason ("it is a
    // folder, not a lock file"). Ok while the lock is held or before any TryLock.
    const Outcome& Refusal() const { return m_refusal; }

private:
    QString m_lockPath;
    Outcome m_refusal;
    int m_descriptor = -1;
};

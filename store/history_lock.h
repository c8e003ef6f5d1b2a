#pragma once

#include "outcome.h"

#include <QString>

#include <chrono>

// The lock `draws.csv.lock` beside the history file, held by the one program that may write the
// history: the analyzer while it runs, `tallgrass-cli history import` and `history merge` while
// they write.
//
// The lock is the kernel's advisory lock (flock) on that file, so it ends with its process,
// however the process ends. What the file holds (the holder's process id, program and host, a
// line each) only names the holder in messages: a lock file that no live process holds is stale
// and taken over, whatever it says (empty, garbage, a dead process, some other program's id).
//
// The analyzer holds the lock for the whole of its run; a command of the companion holds it for
// the few milliseconds of its change. So a command that finds it held by another command waits a
// moment for it (LockWaiting), and one that finds it held by the analyzer, or by a program of any
// other name, is refused at once. A holder that has just taken the lock writes its record a
// moment later; until then the file may be empty or name a process that has ended, and that is
// waited for as well.
//
// The file itself stays when the lock is released, and nothing of ours ever removes it: the
// kernel's lock is what counts, and a file that is never removed cannot be swapped for another
// between one process's open and its flock, so every opener locks the same file.
// How long a command of the companion waits for another before it gives up.
inline constexpr std::chrono::milliseconds companionLockPatience { 5000 };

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

    // Tries again and again, for up to `patience`, while the holder is another command of the
    // companion (or not named yet); gives up at once when it is the analyzer or some other
    // program. A refusal after waiting says how long it waited.
    [[nodiscard]] Result LockWaiting(std::chrono::milliseconds patience);

    bool isLocked() const { return m_descriptor >= 0; }
    const QString& lockPath() const { return m_lockPath; }

    // After a TryLock that did not acquire: why, as a refusal naming the lock file, LockHeld
    // with the holder ("process 4242 (tallgrass)") and who it is (lockHolder), or LockUnavailable
    // with the reason ("it is a folder, not a lock file"). Ok while the lock is held or before any
    // TryLock.
    const Outcome& Refusal() const { return m_refusal; }

private:
    QString m_lockPath;
    Outcome m_refusal;
    int m_descriptor = -1;
    // After a refusal for a holder: whether the holder may well let go in a moment.
    bool m_holderPasses = false;
};

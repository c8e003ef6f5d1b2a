#pragma once

// What an operation of the store that writes, or refuses to, did: the one answer of the file
// writer, the saves, the import's replacement and the lock. It holds facts only (which file,
// the system's reason, what was kept); the program and the companion put them into words
// (OutcomeText in outcome_text.h says the facts as both say them).
//
// Four kinds:
//   Ok         done: every write, the fsync, the close and the rename checked, the folder synced
//   Refused    nothing was tried, for `trouble` (no lock, a changed file, saves refused)
//   Failed     tried, and nothing changed but what `kept` says
//   NotSynced  the new file is whole and in place, but its folder could not be synced to disk:
//              the change is made (a power cut leaves the old file or the new one, whole), and
//              only its survival of a power cut is not certain

#include <string>
#include <utility>

enum class OutcomeKind { Ok, Refused, Failed, NotSynced };

// What stood in the way; None for Ok.
enum class Trouble {
    None,
    WriteFile, // `path` could not be written: `reason`
    WriteStdout, // standard output could not be written: `reason`
    CreateFolder, // the folder `path` could not be made: `reason`
    OpenFolder, // `path` was written, but its folder could not be opened to sync it: `reason`
    SyncFolder, // `path` was written, but its folder could not be synced to disk: `reason`
    KeepBackup, // the history `path` could not be copied to `backupPath`: `reason`
    KeepVersion, // the version `path` of the history as it was could not be kept: `reason`
    ReplaceHistory, // the history `path` cannot be replaced: `reason` ("it is a folder")
    NotLocked, // the caller does not hold the lock of the history `path`
    LockHeld, // the lock `path` is held by `holder` ("process 4242 (tallgrass)")
    LockUnavailable, // no lock can be taken at `path`: `reason`
    ChangedOnDisk, // the history `path` has been changed on disk since the program read it
    SavesRefused, // saves are refused for this run; `reason` says why, in the program's words
    LinkInPlace, // `path` is a symbolic link (to `reason`) where no link is followed
};

// Who holds the history's lock, as the lock file names its holder (history_lock.h).
enum class LockHolder {
    Other, // a program of some other name, or a holder the file does not name
    Analyzer, // the program, which holds it for the whole of its run
    Companion, // a command of tallgrass-cli, which holds it for a moment
};

// What a failed replacement of the history left changed.
enum class Kept {
    Nothing,
    BackupRenewed, // `backupPath` was renewed (it holds the history as it was); `path` is not
};

struct [[nodiscard]] Outcome {
    OutcomeKind kind = OutcomeKind::Ok;
    Trouble trouble = Trouble::None;
    std::string path; // the file or folder the trouble is about, as the caller named it
    std::string reason; // the system's text ("No space left on device") or what is wrong
    std::string holder; // for LockHeld
    LockHolder lockHolder = LockHolder::Other; // for LockHeld
    int lockWaitedMilliseconds = 0; // for LockHeld: how long it was waited for, if at all
    // The copy of the history as it was (PATH.bak), when a replacement keeps one: set once it
    // is renamed into place (Ok, NotSynced, BackupRenewed); empty when there was no file.
    std::string backupPath;
    Kept kept = Kept::Nothing;
    // Of the import's replacement of the user's history (ReplaceHistoryFile), whose words say
    // what became of the history and its backup.
    bool replacing = false;
    // Of a replacement that was made: the number of the version that keeps the history as it
    // was (history_versions.h); 0 when none was kept.
    int keptVersion = 0;

    bool ok() const { return kind == OutcomeKind::Ok; }
    // The new file is in place: Ok or NotSynced.
    bool written() const { return kind == OutcomeKind::Ok || kind == OutcomeKind::NotSynced; }

    static Outcome Done() { return {}; }
    static Outcome Refusal(Trouble trouble, std::string path, std::string reason = {})
    {
        return { OutcomeKind::Refused, trouble, std::move(path), std::move(reason), {},
            LockHolder::Other, 0, {}, Kept::Nothing, false, 0 };
    }
    static Outcome Failure(Trouble trouble, std::string path, std::string reason)
    {
        return { OutcomeKind::Failed, trouble, std::move(path), std::move(reason), {},
            LockHolder::Other, 0, {}, Kept::Nothing, false, 0 };
    }
    static Outcome Unsynced(Trouble trouble, std::string path, std::string reason)
    {
        return { OutcomeKind::NotSynced, trouble, std::move(path), std::move(reason), {},
            LockHolder::Other, 0, {}, Kept::Nothing, false, 0 };
    }
};

#pragma once

#include "draw_history.h"

#include <QString>

struct SessionData;

// What became of a save of the session's history.
struct SessionSave {
    // Why the save was not even tried, in words for the user: saves are refused for this run
    // (state.historySaveRefusal), or the file changed on disk since the program read or wrote it.
    QString refusal;
    // Why the file could not be written ("cannot write PATH: No space left on device"); the
    // file is then as it was.
    QString writeProblem;
    // Set when the new file is in place but the store could not make sure of it (its folder
    // could not be synced): the save went through, so the caller takes the new history all the
    // same and tells the user that a power cut now could undo it.
    QString unsynced;
    // The copy of the file as it was (PATH.bak), once a save that keeps one has put the new file
    // in place; empty when there was no file to keep, or nothing was written.
    QString backupPath;
};

// Writes `updated` to state.historyPath (nowhere when it is empty) with the checks every save of
// the program makes, and keeps state.historyStamp up to date. state.history itself is left for
// the caller to replace once the save has gone through.
SessionSave SaveSessionHistory(SessionData& state, const DrawHistory& updated);

// The same for a change the user may want back, a merged results file: as history import does,
// the file as it was is kept as PATH.bak, and both are written under the program's lock
// (state.historyLock; without it nothing is written). writeProblem then says what happened, and
// backupPath names the copy kept.
SessionSave SaveSessionHistoryKeepingBackup(SessionData& state, const DrawHistory& updated);

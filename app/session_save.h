#pragma once

#include "draw_history.h"
#include "outcome.h"

struct SessionData;

// Writes `updated` to state.historyPath (nowhere when it is empty: Ok) with the checks every save
// of the program makes, and keeps state.historyStamp up to date. state.history itself is left
// for the caller to replace once the save has put the file in place (Ok or NotSynced: a save
// whose folder sync failed has put the new file in place, and the session must then hold what
// the file holds, or its next save would silently undo this one). Refused, nothing tried:
// SavesRefused (state.historySaveRefusal, in words), or ChangedOnDisk when the file changed
// since the program read or wrote it. Failed: the file is as it was.
Outcome SaveSessionHistory(SessionData& state, const DrawHistory& updated);

// The same for a change the user may want back, a merged results file: as history import does,
// the file as it was is kept as PATH.bak, and both are written under the program's lock
// (state.historyLock; without it, Refused NotLocked). The outcome is ReplaceHistoryFile's, with
// backupPath naming the copy kept once the new file is in place.
Outcome SaveSessionHistoryKeepingBackup(SessionData& state, const DrawHistory& updated);

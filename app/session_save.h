#pragma once

#include "draw_history.h"
#include "outcome.h"

#include <QString>

struct SessionData;

// Every change the program makes to the history file goes through here: a saved draw, a merge,
// an undo. Writes `updated` to state.historyPath (nowhere when it is empty: Ok) through the
// store's one change of the history (ReplaceHistoryFile), which keeps the file as it was as
// PATH.bak and as a version named by `change` ("draw 372 entered"; history_versions.h), under
// the program's lock (state.historyLock; without one, as in tests, the lock is taken for the
// write, and refused, LockHeld, while another holds it). state.historyStamp is kept up to date.
// state.history itself is left for the caller to replace once the save has put the file in
// place (Ok or NotSynced: a save whose folder sync failed has put the new file in place, and
// the session must then hold what the file holds, or its next save would silently undo this
// one). Refused, nothing tried: SavesRefused (state.historySaveRefusal, in words), or
// ChangedOnDisk when the file changed since the program read or wrote it. Failed: the file is
// as it was, and no version was kept.
Outcome SaveSessionHistory(SessionData& state, const DrawHistory& updated, const QString& change);

#include "session_save.h"

#include "app_state.h"
#include "history_store.h"

Outcome SaveSessionHistory(SessionData& state, const DrawHistory& updated, const QString& change)
{
    if (!state.historySaveRefusal.empty())
        return Outcome::Refusal(Trouble::SavesRefused, state.historyPath, state.historySaveRefusal);
    if (state.historyPath.empty())
        return Outcome::Done();
    const QString path = QString::fromStdString(state.historyPath);
    if (Outcome changed = HistoryChangedRefusal(path, state.historyStamp); !changed.ok())
        return changed;
    Outcome outcome = [&] {
        if (state.historyLock != nullptr)
            return ReplaceHistoryFile(*state.historyLock, path, updated, change);
        return ReplaceHistoryUnderLock(path, updated, change);
    }();
    // Whether the file was replaced is told by the file itself too: a file that changed under a
    // write that failed is in place all the same, and the session must hold it.
    const HistoryFileStamp before = state.historyStamp;
    state.historyStamp = StampHistoryFile(path);
    if (!outcome.written() && outcome.kind != OutcomeKind::Refused && state.historyStamp != before)
        outcome.kind = OutcomeKind::NotSynced;
    return outcome;
}

#include "session_save.h"

#include "app_state.h"
#include "history_store.h"

namespace {

// The checks every save makes, then `write` (which returns its outcome) on the history's path.
template <typename Write> Outcome SaveChecked(SessionData& state, const Write& write)
{
    if (!state.historySaveRefusal.empty())
        return Outcome::Refusal(Trouble::SavesRefused, state.historyPath, state.historySaveRefusal);
    if (state.historyPath.empty())
        return Outcome::Done();
    const QString path = QString::fromStdString(state.historyPath);
    if (Outcome changed = HistoryChangedRefusal(path, state.historyStamp); !changed.ok())
        return changed;
    Outcome outcome = write(path);
    // Whether the file was replaced is told by the file itself too: a file that changed under a
    // write that failed is in place all the same, and the session must hold it.
    const HistoryFileStamp before = state.historyStamp;
    state.historyStamp = StampHistoryFile(path);
    if (!outcome.written() && outcome.kind != OutcomeKind::Refused && state.historyStamp != before)
        outcome.kind = OutcomeKind::NotSynced;
    return outcome;
}

} // namespace

Outcome SaveSessionHistory(SessionData& state, const DrawHistory& updated)
{
    return SaveChecked(state, [&](const QString& path) { return SaveHistoryFile(path, updated); });
}

Outcome SaveSessionHistoryKeepingBackup(SessionData& state, const DrawHistory& updated)
{
    return SaveChecked(state, [&](const QString& path) {
        if (state.historyLock == nullptr) {
            Outcome refused = Outcome::Refusal(Trouble::NotLocked, Fact(path));
            refused.replacing = true;
            return refused;
        }
        return ReplaceHistoryFile(*state.historyLock, path, updated);
    });
}

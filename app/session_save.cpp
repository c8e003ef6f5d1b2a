#include "session_save.h"

#include "app_state.h"
#include "history_store.h"

SessionSave SaveSessionHistory(AppState& state, const DrawHistory& updated)
{
    if (!state.historySaveRefusal.empty())
        return { QString::fromStdString(state.historySaveRefusal), {} };
    if (state.historyPath.empty())
        return {};
    const QString path = QString::fromStdString(state.historyPath);
    if (QString changed = HistoryChangedRefusal(path, state.historyStamp); !changed.isEmpty())
        return { changed, {} };
    QString problem = SaveHistoryFile(path, updated);
    // Even a save whose folder sync failed has put the new file in place.
    state.historyStamp = StampHistoryFile(path);
    return { {}, problem };
}

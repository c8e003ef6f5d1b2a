#include "entry_store.h"

#include "app_state.h"
#include "history_store.h"

#include <utility>

QString StoreEntry(AppState& state, const Draw& draw)
{
    if (!state.historySaveRefusal.empty())
        return QString::fromStdString(state.historySaveRefusal);

    DrawHistory updated = state.history;
    const bool append = state.entrySlot == blankRecord;
    if (append) {
        if (const std::string refused = updated.AppendDraw(draw); !refused.empty())
            return QStringLiteral("The new draw cannot be added: %1.")
                .arg(QString::fromStdString(refused));
    } else if (!updated.ReplaceDraw(state.entrySlot, draw)) {
        return QStringLiteral("The draw cannot be changed: it must hold five distinct numbers "
                              "from 1 to 35.");
    }

    if (!state.historyPath.empty()) {
        const QString path = QString::fromStdString(state.historyPath);
        if (QString changed = HistoryChangedRefusal(path, state.historyStamp); !changed.isEmpty())
            return changed;
        const QString problem = SaveHistoryFile(path, updated);
        // Even a save whose folder sync failed has put the new file in place.
        state.historyStamp = StampHistoryFile(path);
        if (!problem.isEmpty())
            return QStringLiteral("The draw could not be saved: %1.\n\nNothing has been changed; "
                                  "you can try again or leave without saving.")
                .arg(problem);
    }

    state.history = std::move(updated);
    // The new draw is now the last entered one, slot 208 of the grown history. selectedDraw
    // already names it: the old totalDraws is the new totalDraws - 1.
    if (append) {
        state.entrySlot = ringSize;
        state.entryTotalDraws = state.history.totalDraws();
    }
    return {};
}

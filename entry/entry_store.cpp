#include "entry_store.h"

#include "app_state.h"
#include "session_save.h"

#include <utility>

StoredEntry StoreEntry(AppState& state, const Draw& draw)
{
    DrawHistory updated = state.history;
    const bool append = state.entrySlot == blankRecord;
    if (append) {
        if (const std::string refused = updated.AppendDraw(draw); !refused.empty())
            return { false,
                QStringLiteral("The new draw cannot be added: %1.")
                    .arg(QString::fromStdString(refused)) };
    } else if (!updated.ReplaceDraw(state.entrySlot, draw)) {
        return { false,
            QStringLiteral("The draw cannot be changed: it must hold five distinct numbers "
                           "from 1 to 35.") };
    }

    const SessionSave save = SaveSessionHistory(state, updated);
    if (!save.refusal.isEmpty())
        return { false, save.refusal };
    if (!save.writeProblem.isEmpty())
        return { false,
            QStringLiteral("The draw could not be saved: %1.\n\nNothing has been changed; "
                           "you can try again or leave without saving.")
                .arg(save.writeProblem) };

    state.history = std::move(updated);
    // The new draw is now the last entered one, slot 208 of the grown history. selectedDraw
    // already names it: the old totalDraws is the new totalDraws - 1.
    if (append) {
        state.entrySlot = ringSize;
        state.entryTotalDraws = state.history.totalDraws();
    }
    if (!save.unsynced.isEmpty())
        return { true,
            QStringLiteral(
                "The draw is saved, though not yet for certain: %1. A power cut now could undo "
                "the save.")
                .arg(save.unsynced) };
    return { true, {} };
}

#include "entry_store.h"

#include "app_state.h"
#include "session_save.h"

#include <utility>

StoredEntry StoreEntry(SessionData& session, int entrySlot, const Draw& draw)
{
    DrawHistory updated = session.history;
    const bool append = entrySlot == blankRecord;
    if (append) {
        if (const std::string refused = updated.AppendDraw(draw); !refused.empty())
            return { false,
                QStringLiteral("The new draw cannot be added: %1.")
                    .arg(QString::fromStdString(refused)) };
    } else if (!updated.ReplaceDraw(entrySlot, draw)) {
        return { false,
            QStringLiteral("The draw cannot be changed: it must hold five distinct numbers "
                           "from 1 to 35.") };
    }

    const SessionSave save = SaveSessionHistory(session, updated);
    if (!save.refusal.isEmpty())
        return { false, save.refusal };
    if (!save.writeProblem.isEmpty())
        return { false,
            QStringLiteral("The draw could not be saved: %1.\n\nNothing has been changed; "
                           "you can try again or leave without saving.")
                .arg(save.writeProblem) };

    session.history = std::move(updated);
    if (!save.unsynced.isEmpty())
        return { true,
            QStringLiteral(
                "The draw is saved, though not yet for certain: %1. A power cut now could undo "
                "the save.")
                .arg(save.unsynced) };
    return { true, {} };
}

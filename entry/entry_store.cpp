#include "entry_store.h"

#include "app_state.h"
#include "history_versions.h"
#include "session_save.h"
#include "store_messages.h"

#include <utility>

StoredEntry StoreEntry(SessionData& session, int entrySlot, const Draw& draw)
{
    DrawHistory updated = session.history;
    const bool append = entrySlot == blankRecord;
    const QString change
        = EntryChange(session.history, RecordArchiveIndex(session.history.totalDraws(), entrySlot));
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

    const Outcome save = SaveSessionHistory(session, updated, change);
    if (!save.written())
        return { false, DrawSaveMessage(save) };
    session.history = std::move(updated);
    return { true, DrawSaveMessage(save) };
}

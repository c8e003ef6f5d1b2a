#include "entry_save.h"

#include "history_versions.h"
#include "history_session.h"
#include "store_messages.h"

#include <utility>

StoredEntry SaveEntry(HistorySession& session, int entrySlot, const Draw& draw)
{
    DrawHistory updated = session.history();
    const bool append = entrySlot == blankRecord;
    const QString change = EntryChange(
        session.history(), RecordArchiveIndex(session.history().totalDraws(), entrySlot));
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

    const Outcome save = session.Commit(std::move(updated), change);
    return { save.written(), DrawSaveMessage(save) };
}

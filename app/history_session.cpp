#include "history_session.h"

#include "history_store.h"

#include <utility>

Outcome HistorySession::Commit(DrawHistory updated, const QString& change)
{
    const Outcome outcome = [&] {
        if (!file.saveRefusal.empty())
            return Outcome::Refusal(Trouble::SavesRefused, file.path, file.saveRefusal);
        if (file.path.empty())
            return Outcome::Done();
        const QString path = QString::fromStdString(file.path);
        if (Outcome changed = HistoryChangedRefusal(path, file.stamp); !changed.ok())
            return changed;
        Outcome written = file.lock != nullptr
            ? ReplaceHistoryFile(*file.lock, path, updated, change)
            : ReplaceHistoryUnderLock(path, updated, change);
        // Whether the file was replaced is told by the file itself too: a file that changed
        // under a write that failed is in place all the same, and the session must hold it.
        const HistoryFileStamp before = file.stamp;
        file.stamp = StampHistoryFile(path);
        if (!written.written() && written.kind != OutcomeKind::Refused && file.stamp != before)
            written.kind = OutcomeKind::NotSynced;
        return written;
    }();
    if (outcome.written())
        m_history = std::move(updated);
    return outcome;
}

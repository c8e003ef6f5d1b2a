#include "session_save.h"

#include "app_state.h"
#include "history_store.h"

#include <utility>

namespace {

// The checks every save makes, then `write` (which returns why it failed) on the history's path.
template <typename Write> SessionSave SaveChecked(SessionData& state, const Write& write)
{
    if (!state.historySaveRefusal.empty())
        return { QString::fromStdString(state.historySaveRefusal), {}, {}, {} };
    if (state.historyPath.empty())
        return {};
    const QString path = QString::fromStdString(state.historyPath);
    if (QString changed = HistoryChangedRefusal(path, state.historyStamp); !changed.isEmpty())
        return { changed, {}, {}, {} };
    const QString problem = write(path);
    // Whether the file was replaced is told by the file itself, whatever the write reported: a
    // save whose folder sync failed has put the new file in place, and the session must then
    // hold what the file holds, or its next save would silently undo this one.
    const HistoryFileStamp before = state.historyStamp;
    state.historyStamp = StampHistoryFile(path);
    if (!problem.isEmpty() && state.historyStamp != before)
        return { {}, {}, problem, {} };
    return { {}, problem, {}, {} };
}

} // namespace

SessionSave SaveSessionHistory(SessionData& state, const DrawHistory& updated)
{
    return SaveChecked(state, [&](const QString& path) { return SaveHistoryFile(path, updated); });
}

SessionSave SaveSessionHistoryKeepingBackup(SessionData& state, const DrawHistory& updated)
{
    QString backupPath;
    SessionSave save = SaveChecked(state, [&](const QString& path) {
        if (state.historyLock == nullptr)
            return QStringLiteral("the history %1 is not locked; nothing changed").arg(path);
        const HistoryReplacement done = ReplaceHistoryFile(*state.historyLock, path, updated);
        backupPath = done.backupPath;
        return done.result == HistoryReplacement::Result::Replaced ? QString() : done.message;
    });
    // A backup renewed by a replacement that then failed holds what the history file still
    // holds; it is named only beside a new file.
    if (save.refusal.isEmpty() && save.writeProblem.isEmpty())
        save.backupPath = std::move(backupPath);
    return save;
}

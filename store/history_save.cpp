// Saving the history and the import's replacement of it, with its backup, under the lock.

#include "history_store.h"

#include "history_csv.h"
#include "history_store_internal.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <string_view>

namespace {

HistoryReplacement Unchanged(const QString& why)
{
    return { HistoryReplacement::Result::NothingChanged, {},
        why + QStringLiteral("; nothing changed") };
}

} // namespace

QString SaveHistoryFile(const QString& path, const DrawHistory& history)
{
    if (QString problem = MakeFolder(QFileInfo(path).absolutePath()); !problem.isEmpty())
        return problem;
    // Only ever a regular file: a history that is a FIFO or a device is not written into.
    return ReplaceFileChecked(path, FormatHistoryCsv(history));
}

QString HistoryChangedRefusal(const QString& path, const HistoryFileStamp& stamp)
{
    if (StampHistoryFile(path) == stamp)
        return {};
    return QStringLiteral("Changes cannot be saved: the history file %1 has been changed on disk "
                          "since the program read it (by another program, or by hand), and "
                          "saving would undo that change. To use the file as it is now, leave "
                          "the program and start it again.")
        .arg(path);
}

HistoryReplacement ReplaceHistoryFile(
    const HistoryLock& lock, const QString& path, const DrawHistory& history)
{
    if (!lock.isLocked() || lock.lockPath() != path + QStringLiteral(".lock"))
        return { HistoryReplacement::Result::NotLocked, {},
            QStringLiteral("the history %1 is not locked; nothing changed").arg(path) };
    if (QString problem = MakeFolder(QFileInfo(path).absolutePath()); !problem.isEmpty())
        return Unchanged(problem);

    HistoryReplacement outcome;
    StagedFile backup;
    const FileTarget current = ResolveFileTarget(path);
    switch (current.kind) {
    case FileTarget::Kind::Missing:
        break;
    case FileTarget::Kind::Regular: {
        outcome.backupPath = path + QStringLiteral(".bak");
        struct stat info { };
        QByteArray bytes;
        QString problem = ReadFileUpTo(current.resolved, maxFileBytes, bytes, &info);
        if (problem.isEmpty() && bytes.size() > maxFileBytes)
            problem = QStringLiteral("it is larger than %1 MiB").arg(maxFileBytes / (1024 * 1024));
        if (!problem.isEmpty())
            return Unchanged(
                QStringLiteral("cannot keep %1 as %2: %3").arg(path, outcome.backupPath, problem));
        problem = backup.Stage(outcome.backupPath,
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            info.st_mode & 07777);
        if (!problem.isEmpty())
            return Unchanged(problem);
        break;
    }
    case FileTarget::Kind::Folder:
        return Unchanged(QStringLiteral("cannot replace %1: it is a folder").arg(path));
    case FileTarget::Kind::Stream:
    case FileTarget::Kind::Stdout:
    case FileTarget::Kind::Other:
        return Unchanged(QStringLiteral("cannot replace %1: it is not a regular file").arg(path));
    case FileTarget::Kind::Unusable:
        return Unchanged(QStringLiteral("cannot replace %1: %2").arg(path, current.problem));
    }

    StagedFile fresh;
    if (QString problem = fresh.Stage(path, FormatHistoryCsv(history)); !problem.isEmpty())
        return Unchanged(problem);
    if (backup.staged()) {
        if (QString problem = backup.Commit(); !problem.isEmpty())
            return Unchanged(problem);
    }
    if (QString problem = fresh.Commit(); !problem.isEmpty()) {
        if (outcome.backupPath.isEmpty())
            return Unchanged(problem);
        return { HistoryReplacement::Result::BackupRenewed, outcome.backupPath,
            QStringLiteral("%1; the backup %2 was renewed and holds the history as it was, and "
                           "%3 is unchanged")
                .arg(problem, outcome.backupPath, path) };
    }
    QString unsynced = fresh.SyncFolder();
    if (unsynced.isEmpty() && !outcome.backupPath.isEmpty())
        unsynced = backup.SyncFolder();
    if (!unsynced.isEmpty()) {
        outcome.result = HistoryReplacement::Result::NotSynced;
        outcome.message
            = QStringLiteral("%1; the history was replaced%2, but a power cut now "
                             "could undo that")
                  .arg(unsynced,
                      outcome.backupPath.isEmpty() ? QString()
                                                   : QStringLiteral(" and its backup renewed"));
        return outcome;
    }
    outcome.result = HistoryReplacement::Result::Replaced;
    return outcome;
}

QString LockRefusal(const HistoryLock& lock, HistoryLock::Outcome outcome)
{
    return lock.problem()
        + (outcome == HistoryLock::Outcome::HeldByAnother
                ? QStringLiteral("; close that program and try again; nothing changed")
                : QStringLiteral("; nothing changed"));
}

HistoryReplacement ReplaceHistoryUnderLock(const QString& path, const DrawHistory& history)
{
    HistoryLock lock(path);
    const HistoryLock::Outcome outcome = lock.TryLock();
    if (outcome != HistoryLock::Outcome::Acquired)
        return { HistoryReplacement::Result::NotLocked, {}, LockRefusal(lock, outcome) };
    return ReplaceHistoryFile(lock, path, history);
}

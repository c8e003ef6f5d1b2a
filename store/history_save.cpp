// Saving the history and the import's replacement of it, with its backup, under the lock.

#include "history_store.h"

#include "history_csv.h"
#include "history_store_internal.h"
#include "history_versions.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <string_view>

namespace {

// A replacement's outcome: its words say what became of the history.
Outcome Replacing(Outcome outcome)
{
    outcome.replacing = true;
    return outcome;
}

} // namespace

Outcome SaveHistoryFile(const QString& path, const DrawHistory& history)
{
    if (Outcome made = MakeFolder(QFileInfo(path).absolutePath()); !made.ok())
        return made;
    // Only ever a regular file: a history that is a FIFO or a device is not written into.
    return ReplaceFileChecked(path, FormatHistoryCsv(history));
}

Outcome HistoryChangedRefusal(const QString& path, const HistoryFileStamp& stamp)
{
    if (StampHistoryFile(path) == stamp)
        return Outcome::Done();
    return Outcome::Refusal(Trouble::ChangedOnDisk, Fact(path));
}

Outcome ReplaceHistoryFile(
    const HistoryLock& lock, const QString& path, const DrawHistory& history, const QString& change)
{
    if (!lock.isLocked() || lock.lockPath() != path + QStringLiteral(".lock"))
        return Replacing(Outcome::Refusal(Trouble::NotLocked, Fact(path)));
    if (Outcome made = MakeFolder(QFileInfo(path).absolutePath()); !made.ok())
        return Replacing(std::move(made));

    QString backupPath;
    StagedFile backup;
    // What the version keeps: the file as it is, or the built-in history where there is none.
    std::string versionBytes;
    std::optional<mode_t> versionMode;
    bool builtIn = false;
    const FileTarget current = ResolveFileTarget(path);
    switch (current.kind) {
    case FileTarget::Kind::Missing:
        versionBytes = FormatHistoryCsv(BuiltInHistory());
        builtIn = true;
        break;
    case FileTarget::Kind::Regular: {
        backupPath = path + QStringLiteral(".bak");
        struct stat info { };
        QByteArray bytes;
        QString problem = ReadFileUpTo(current.resolved, maxFileBytes, bytes, &info);
        if (problem.isEmpty() && bytes.size() > maxFileBytes)
            problem = QStringLiteral("it is larger than %1 MiB").arg(maxFileBytes / (1024 * 1024));
        if (!problem.isEmpty()) {
            Outcome failed = Outcome::Failure(Trouble::KeepBackup, Fact(path), Fact(problem));
            failed.backupPath = Fact(backupPath);
            return Replacing(std::move(failed));
        }
        if (Outcome staged = backup.Stage(backupPath,
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                info.st_mode & 07777, LinkRule::Refuse);
            !staged.ok())
            return Replacing(std::move(staged));
        versionBytes = bytes.toStdString();
        versionMode = info.st_mode & 07777;
        break;
    }
    case FileTarget::Kind::Folder:
        return Replacing(Outcome::Failure(Trouble::ReplaceHistory, Fact(path), "it is a folder"));
    case FileTarget::Kind::Stream:
    case FileTarget::Kind::Stdout:
    case FileTarget::Kind::Other:
        return Replacing(
            Outcome::Failure(Trouble::ReplaceHistory, Fact(path), "it is not a regular file"));
    case FileTarget::Kind::Unusable:
        return Replacing(
            Outcome::Failure(Trouble::ReplaceHistory, Fact(path), Fact(current.problem)));
    }

    // The version is kept before anything of the change is in place; without it, no change.
    HistoryVersion version;
    if (Outcome kept = KeepHistoryVersion(path, versionBytes, versionMode, builtIn, change,
            QDateTime::currentDateTime(), version);
        !kept.ok())
        return Replacing(kept.trouble == Trouble::LinkInPlace
                ? std::move(kept)
                : Outcome::Failure(Trouble::KeepVersion, kept.path, kept.reason));
    // A change that fails leaves the history as it was, and a version of it would name a change
    // that never happened.
    const auto failed = [&version](Outcome outcome) {
        DropHistoryVersion(version);
        return Replacing(std::move(outcome));
    };

    StagedFile fresh;
    if (Outcome staged = fresh.Stage(path, FormatHistoryCsv(history)); !staged.ok())
        return failed(std::move(staged));
    if (backup.staged()) {
        if (Outcome committed = backup.Commit(); !committed.ok())
            return failed(std::move(committed));
    }
    if (Outcome committed = fresh.Commit(); !committed.ok()) {
        if (!backupPath.isEmpty()) {
            committed.kept = Kept::BackupRenewed;
            committed.backupPath = Fact(backupPath);
        }
        return failed(std::move(committed));
    }
    Outcome synced = fresh.SyncFolder();
    if (synced.ok() && !backupPath.isEmpty())
        synced = backup.SyncFolder();
    synced.backupPath = Fact(backupPath);
    synced.keptVersion = version.number;
    // Only now, with the new version and the change in place, do the oldest go.
    PruneHistoryVersions(path);
    return Replacing(std::move(synced));
}

Outcome LockRefusal(const HistoryLock& lock)
{
    return Replacing(lock.Refusal());
}

Outcome ReplaceHistoryUnderLock(const QString& path, const DrawHistory& history,
    const QString& change, std::chrono::milliseconds patience)
{
    HistoryLock lock(path);
    if (lock.LockWaiting(patience) != HistoryLock::Result::Acquired)
        return LockRefusal(lock);
    return ReplaceHistoryFile(lock, path, history, change);
}

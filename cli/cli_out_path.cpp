#include "cli_out_path.h"

#include "cli_history_source.h"
#include "file_writer.h"
#include "history_store.h"
#include "history_versions.h"

#include <QFileInfo>

CliResult<QString> CheckedOutPath(
    const QCommandLineParser& parser, const QString& command, bool pngOnly)
{
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty())
        return UsageError(QStringLiteral("--out must name a file, or - for stdout"), command);
    const FileTarget target = ResolveFileTarget(out);
    switch (target.kind) {
    case FileTarget::Kind::Folder:
        return UsageError(QStringLiteral("--out %1 is a folder").arg(out), command);
    case FileTarget::Kind::Other:
        return UsageError(
            QStringLiteral("--out %1 is neither a regular file, a FIFO nor a character "
                           "device")
                .arg(out),
            command);
    case FileTarget::Kind::Stdout:
    case FileTarget::Kind::Stream:
        return out;
    case FileTarget::Kind::Missing:
    case FileTarget::Kind::Regular:
    case FileTarget::Kind::Unusable: // the write says why
        break;
    }

    const CliResult<QString> read = HistoryOption(parser, command);
    if (read.ends())
        return read.exit();
    if (!read->isEmpty() && SameFile(out, *read))
        return UsageError(
            QStringLiteral("--out %1 is the history being read (%2)").arg(out, *read), command);
    const QString user = DefaultHistoryPath();
    if (!user.isEmpty()) {
        const QString only
            = QStringLiteral("; only the analyzer, 'history import', 'history merge' and 'history "
                             "undo' write it");
        if (SameFile(out, user))
            return UsageError(
                QStringLiteral("--out %1 is the user's history file %2%3").arg(out, user, only),
                command);
        const QString backup = user + QStringLiteral(".bak");
        if (SameFile(out, backup))
            return UsageError(QStringLiteral("--out %1 is the backup of the user's history, %2%3")
                                  .arg(out, backup, only),
                command);
        // Replacing the lock file would leave its holder locking a file no longer there.
        const QString lock = user + QStringLiteral(".lock");
        if (SameFile(out, lock))
            return UsageError(
                QStringLiteral("--out %1 is the lock of the user's history, %2").arg(out, lock),
                command);
        // The versions are what an undo puts back; a file written among them, or in the folder's
        // place, would stand in their way or be taken for one.
        const QString versions = VersionsFolder(user);
        const QFileInfo written(target.resolved);
        if (SameFile(out, versions))
            return UsageError(QStringLiteral("--out %1 is the folder of the versions of the "
                                             "user's history, %2%3")
                                  .arg(out, versions, only),
                command);
        if (SameFile(written.absolutePath(), versions))
            return UsageError(
                QStringLiteral("--out %1 is in the folder of the versions of the user's history, "
                               "%2%3")
                    .arg(out, versions, only),
                command);
        // The analyzer removes such files at its start, as what a killed save left.
        if (SameFile(written.absolutePath(), QFileInfo(user).absolutePath())
            && (IsTemporaryOf(user, written.fileName())
                || IsTemporaryOf(backup, written.fileName())))
            return UsageError(QStringLiteral("--out %1 is named as a temporary file of the user's "
                                             "history, which the analyzer removes at its start")
                                  .arg(out),
                command);
    }
    if (pngOnly && !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return UsageError(
            QStringLiteral("--out %1 does not end in .png; render writes PNG only").arg(out),
            command);
    return out;
}

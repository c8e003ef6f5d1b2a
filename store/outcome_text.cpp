/*
 * Turns the facts of an Outcome into one English phrase. The trouble alone is worded first, by a
 * switch over its kind. For a replacement of the history that was not fully done, advice about a
 * held lock and then the fate of the history and its backup are appended, each after a semicolon.
 * Nothing is kept between calls, so the same outcome gives the same phrase.
 */
#include "outcome_text.h"

#include <algorithm>

namespace {

// The bytes are read as UTF-8; any that are not valid come out as replacement characters.
QString Text(const std::string& fact)
{
    return QString::fromStdString(fact);
}

// What stood in the way, on its own.
QString TroubleText(const Outcome& outcome)
{
    const QString path = Text(outcome.path);
    const QString reason = Text(outcome.reason);
    switch (outcome.trouble) {
    case Trouble::None:
        return {};
    case Trouble::WriteFile:
        // Both values go in by one call, so a path such as "a%2b" keeps its "%2" instead of having
        // the reason put there.
        return QStringLiteral("cannot write %1: %2").arg(path, reason);
    case Trouble::WriteStdout:
        return QStringLiteral("cannot write to stdout: %1").arg(reason);
    case Trouble::CreateFolder:
        return QStringLiteral("cannot create folder %1: %2").arg(path, reason);
    case Trouble::OpenFolder:
        return QStringLiteral("wrote %1, but cannot open its folder to sync it: %2")
            .arg(path, reason);
    case Trouble::SyncFolder:
        return QStringLiteral("wrote %1, but cannot sync its folder to disk: %2").arg(path, reason);
    case Trouble::KeepBackup:
        return QStringLiteral("cannot keep %1 as %2: %3")
            .arg(path, Text(outcome.backupPath), reason);
    case Trouble::KeepVersion:
        return QStringLiteral("cannot keep the history as it was as the version %1: %2")
            .arg(path, reason);
    case Trouble::ReplaceHistory:
        return QStringLiteral("cannot replace %1: %2").arg(path, reason);
    case Trouble::NotLocked:
        return QStringLiteral("the history %1 is not locked").arg(path);
    case Trouble::LockHeld:
        switch (outcome.lockHolder) {
        case LockHolder::Analyzer:
            return QStringLiteral("the lock %1 is held by %2, the analyzer")
                .arg(path, Text(outcome.holder));
        case LockHolder::Companion:
            if (outcome.lockWaitedMilliseconds > 0)
                return QStringLiteral(
                    "the lock %1 is held by %2, another tallgrass-cli command, still after %3 s")
                    .arg(path, Text(outcome.holder))
                    .arg(std::max(1, (outcome.lockWaitedMilliseconds + 500) / 1000));
            return QStringLiteral("the lock %1 is held by %2, another tallgrass-cli command")
                .arg(path, Text(outcome.holder));
        case LockHolder::Other:
            break;
        }
        return QStringLiteral("the lock %1 is held by %2").arg(path, Text(outcome.holder));
    case Trouble::LockUnavailable:
        return QStringLiteral("cannot take the lock %1: %2").arg(path, reason);
    case Trouble::ChangedOnDisk:
        return QStringLiteral("the history file %1 has been changed on disk since it was read")
            .arg(path);
    case Trouble::SavesRefused:
        // The reason is already a whole phrase, so the path is not added.
        return reason;
    case Trouble::LinkInPlace:
        return QStringLiteral("%1 is a symbolic link (to %2); it is not followed: remove it and "
                              "try again")
            .arg(path, reason.isEmpty() ? QStringLiteral("nothing") : reason);
    }
    // Reached only by a value that is none of the enumerators, since each has its case above.
    return {};
}

} // namespace

QString OutcomeText(const Outcome& outcome)
{
    QString text = TroubleText(outcome);
    if (!outcome.replacing || outcome.ok())
        return text;
    // Must come before the endings below: here the new history is in place, so "nothing changed"
    // would be false. An empty backup path means there was no earlier file to keep.
    if (outcome.kind == OutcomeKind::NotSynced)
        return text
            + QStringLiteral("; the history was replaced%1, but a power cut now could undo that")
                  .arg(outcome.backupPath.empty() ? QString()
                                                  : QStringLiteral(" and its backup renewed"));
    // The advice does not end the phrase: "; try again once it has finished" is still followed by
    // "; nothing changed".
    if (outcome.trouble == Trouble::LockHeld) {
        switch (outcome.lockHolder) {
        case LockHolder::Analyzer:
            text += QStringLiteral("; close the analyzer (or make the change there) and try again");
            break;
        case LockHolder::Companion:
            text += QStringLiteral("; try again once it has finished");
            break;
        case LockHolder::Other:
            text += QStringLiteral("; close that program and try again");
            break;
        }
    }
    if (outcome.kept == Kept::BackupRenewed)
        return text
            + QStringLiteral(
                "; the backup %1 was renewed and holds the history as it was, and %2 is unchanged")
                  .arg(Text(outcome.backupPath), Text(outcome.path));
    // Left for refusals and failures that kept nothing.
    return text + QStringLiteral("; nothing changed");
}

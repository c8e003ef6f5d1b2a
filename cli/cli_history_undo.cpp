// history versions and history undo: the versions kept of the user's history before each of its
// changes, listed and put back. The undo is a change like any other, through the store's one
// replacement under the lock, so it keeps the history as it was as a version too.
#include "cli_commands.h"
#include "cli_options.h"
#include "cli_support.h"
#include "history_store.h"
#include "history_versions.h"

#include <QFileInfo>

#include <limits>
#include <memory>

namespace {

// The format always gives 19 characters, the width HistoryVersions sets for its "kept" column; a
// longer format would push the columns after it out of line.
QString KeptText(const HistoryVersion& version)
{
    return version.kept.toString(u"yyyy-MM-dd HH:mm:ss");
}

// The user's history file, or the exit that says why it has no place.
CliResult<QString> UsersHistoryPath()
{
    // An empty path is the sign that there is no place for the file, and location.problem then
    // holds the reason. Both commands call this before they touch any version, so "nothing
    // changed" holds.
    const HistoryLocation location = UserHistoryLocation();
    if (location.path.isEmpty())
        return DataError(
            QStringLiteral("tallgrass-cli: %1; nothing changed").arg(location.problem));
    return location.path;
}

// The history in use now: the file, the built-in history when there is none, and nothing when
// the file is no history (an undo may well be what mends it).
std::optional<DrawHistory> CurrentHistory(const QString& path)
{
    // QFileInfo::exists() follows links, so it is false for a link to nothing as well. The
    // isSymLink() test sends such a link on to ReadHistoryFile instead of letting it pass for a
    // history not yet begun.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return BuiltInHistory();
    return ReadHistoryFile(path).history;
}

// Used for the version an undo has put back, so `history` must be the draws read from that same
// `version`; nothing here checks that they belong together.
QString Described(const HistoryVersion& version, const DrawHistory& history)
{
    return QStringLiteral("version %1, kept %2 before %3: %4 draws, the last %5")
        .arg(version.number)
        .arg(KeptText(version), version.change)
        .arg(history.totalDraws())
        .arg(LastDrawText(history));
}

} // namespace

// Lists without taking the lock, since it changes nothing. The version named on the last line is
// therefore only what an undo would choose at this moment; HistoryUndo chooses again under the
// lock.
CliExit HistoryVersions(const QStringList& arguments)
{
    const QString command = QStringLiteral("history versions");
    QCommandLineParser parser;
    if (std::optional<CliExit> ended = ParseOptionsOnly(parser, arguments, command))
        return *ended;
    const CliResult<QString> path = UsersHistoryPath();
    if (path.ends())
        return path.exit();
    const std::vector<HistoryVersion> versions = ListHistoryVersions(*path);
    const QString folder = VersionsFolder(*path);
    // Having no versions is an ordinary state and ends with success, with a text that says when
    // the first one will appear.
    if (versions.empty())
        return PrintAndSucceed(
            QStringLiteral("No versions of the history are kept yet: the first change of %1 (a "
                           "saved draw, a merge, an import) keeps one in %2.\n")
                .arg(*path, folder));

    QString text = QStringLiteral("Versions of %1, kept in %2, newest first:\n").arg(*path, folder);
    // The widths 4, -19, 5 and -22 must stay the same as in the rows below. A positive width
    // aligns to the right, for the numbers, and a negative one to the left, for the text; the last
    // column is free in length.
    text += QStringLiteral("%1  %2  %3  %4  %5\n")
                .arg(QStringLiteral("V"), 4)
                .arg(QStringLiteral("kept"), -19)
                .arg(QStringLiteral("draws"), 5)
                .arg(QStringLiteral("last draw"), -22)
                .arg(QStringLiteral("the change that followed"));
    for (const HistoryVersion& version : versions) {
        // Each version is read in full to count its draws. One that cannot be read as a history
        // still gets its row, with "-" and "not a history", so that its number and date remain
        // visible.
        const HistoryReadResult read = ReadHistoryVersion(version);
        QString change = version.change;
        if (version.builtIn)
            change += QStringLiteral(" (before it: the built-in history)");
        text += QStringLiteral("%1  %2  %3  %4  %5\n")
                    .arg(version.number, 4)
                    .arg(KeptText(version), -19)
                    .arg(read.history ? QString::number(read.history->totalDraws())
                                      : QStringLiteral("-"),
                        5)
                    .arg(read.history ? LastDrawText(*read.history)
                                      : QStringLiteral("not a history"),
                        -22)
                    .arg(change);
    }
    // The same choice HistoryUndo makes without --to, from the same two arguments. When there is
    // nothing to put back, the closing line is left out.
    const std::optional<VersionToPutBack> undo = VersionToUndo(*path, CurrentHistory(*path));
    if (undo)
        text += QStringLiteral("tallgrass-cli history undo puts back version %1; history undo "
                               "--to V puts back version V.\n")
                    .arg(undo->version.number);
    return PrintAndSucceed(text);
}

// Settles which version to put back, either the one --to names or the one VersionToUndo picks, and
// then replaces the user's file with it. Each early return comes before ReplaceHistoryFile, so all
// of them leave the history as it was.
CliExit HistoryUndo(const QStringList& arguments)
{
    const QString command = QStringLiteral("history undo");
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("to"),
        QStringLiteral("Put back version V (history versions lists them) instead of the one "
                       "before the last change."),
        QStringLiteral("V") });
    if (std::optional<CliExit> ended = ParseOptionsOnly(parser, arguments, command))
        return *ended;
    std::optional<int> wanted;
    if (parser.isSet(QStringLiteral("to"))) {
        QString given = parser.value(QStringLiteral("to"));
        // As the files are named: v17 is version 17.
        if (given.startsWith(QLatin1Char('v')) || given.startsWith(QLatin1Char('V')))
            given.remove(0, 1);
        // Just one leading letter is dropped: "v17" becomes "17", while "vv17" and a bare "v" fail
        // here as no whole number. The message quotes the text without that letter.
        const CliResult<int> number = ParseInteger(
            given, 1, std::numeric_limits<int>::max(), QStringLiteral("--to"), command);
        if (number.ends())
            return number.exit();
        wanted = *number;
    }
    const CliResult<QString> path = UsersHistoryPath();
    if (path.ends())
        return path.exit();

    // Everything from here on under the lock, so that the versions and the history read are
    // the ones the undo replaces.
    HistoryLock lock(*path);
    // The lock object stays in scope to the end of the function and is handed to
    // ReplaceHistoryFile. The dereference relies on AfterWrite giving an exit for a refused lock.
    if (lock.LockWaiting(companionLockPatience) != HistoryLock::Result::Acquired)
        return *AfterWrite(LockRefusal(lock));
    // Empty when the present file is no history. That does not stop the undo; it only means that
    // there is nothing to compare a version with.
    const std::optional<DrawHistory> current = CurrentHistory(*path);
    std::optional<VersionToPutBack> target;
    if (wanted) {
        std::optional<HistoryVersion> version = FindHistoryVersion(*path, *wanted);
        if (!version)
            return DataError(QStringLiteral("tallgrass-cli: there is no version %1 (tallgrass-cli "
                                            "history versions lists them); nothing changed")
                                 .arg(*wanted));
        // A version can be listed and still not hold a history, so it is read before anything is
        // replaced. The reader's own errors come first, then the line naming the version.
        HistoryReadResult read = ReadHistoryVersion(*version);
        if (!read.history)
            return DataError(read.errorText
                + QStringLiteral("\ntallgrass-cli: version %1 is not a history; nothing changed")
                      .arg(*wanted));
        // Putting back equal draws would only add one more version, so this ends with success and
        // writes nothing. With a damaged current file the comparison is skipped and the version is
        // put back.
        if (current && *read.history == *current)
            return PrintAndSucceed(
                QStringLiteral("version %1 holds the history as it is now; nothing changed\n")
                    .arg(*wanted));
        target = VersionToPutBack { std::move(*version), std::move(*read.history) };
    } else {
        // Without --to the current history goes along, so that the version chosen is one other
        // than the history in use.
        target = VersionToUndo(*path, current);
        if (!target)
            return DataError(QStringLiteral("tallgrass-cli: nothing to undo: no version of the "
                                            "history other than the one in use is kept in %1")
                                 .arg(VersionsFolder(*path)));
    }

    // The last argument is the text recorded as the change, and it differs between a plain undo
    // and one to a given version. The number of the version that keeps the replaced history comes
    // back in done.keptVersion.
    const Outcome done = ReplaceHistoryFile(
        lock, *path, target->history, wanted ? UndoToChange(*wanted) : UndoChange());
    if (std::optional<CliExit> failed = AfterWrite(done))
        return *failed;
    // The file is already replaced here, so the text goes out through PrintOutAfterChange, not
    // PrintAndSucceed; when that returns no exit of its own, the command ends with success.
    return PrintOutAfterChange(
        QStringLiteral("put back %1\nthe history as it was is kept as version %2; tallgrass-cli "
                       "history undo undoes this\n")
            .arg(Described(target->version, target->history))
            .arg(done.keptVersion),
        QStringLiteral("changed"))
        .value_or(Success());
}

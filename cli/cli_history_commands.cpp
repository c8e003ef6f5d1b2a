// history export, check and import. Only import writes the user's history, through the store's
// replacement under the lock.
#include "cli_commands.h"
#include "cli_options.h"
#include "cli_history_source.h"
#include "cli_out_path.h"
#include "cli_support.h"
#include "draw_calendar.h"
#include "history_csv.h"
#include "history_store.h"
#include "history_versions.h"
#include "results_file.h"

// Settles the options, the output path and the history in that order, and each step that ends the
// command returns its exit before WriteFileChecked is called. AfterWrite gives an exit only when
// the write should end the command, so value_or supplies success otherwise.
CliExit HistoryExport(const QStringList& arguments)
{
    const QString command = QStringLiteral("history export");
    QCommandLineParser parser;
    AddHistoryOptions(parser);
    parser.addOption({ QStringLiteral("out"),
        QStringLiteral("The file to write (default, or -: stdout)."), QStringLiteral("FILE") });
    if (std::optional<CliExit> ended = ParseOptionsOnly(parser, arguments, command))
        return *ended;
    const CliResult<QString> out = parser.isSet(QStringLiteral("out"))
        ? CheckedOutPath(parser, command, false)
        : CliResult<QString>(QStringLiteral("-"));
    if (out.ends())
        return out.exit();
    const CliResult<DrawHistory> history = ReadChosenHistory(parser, command);
    if (history.ends())
        return history.exit();
    return AfterWrite(WriteFileChecked(*out, FormatHistoryCsv(*history))).value_or(Success());
}

CliExit HistoryCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    const CliResult<QString> path
        = OnePositionalFile(parser, arguments, QStringLiteral("history check"));
    if (path.ends())
        return path.exit();
    const HistoryReadResult read = ReadHistoryFile(*path);
    if (!read.history)
        return DataError(read.errorText);
    const DrawHistory& history = *read.history;
    // Positions in the history run from 0 and ScheduleIndex turns a position into its place in the
    // draw schedule, which IsoDrawDate dates. With 371 draws the newest sits at position 370.
    const int total = history.totalDraws();
    // The first line as scripts read it; the second says how far behind the schedule it is.
    return PrintAndSucceed(
        QStringLiteral("%1: %2 draws, %3 to %4\n%5\n")
            .arg(*path)
            .arg(total)
            .arg(QString::fromStdString(IsoDrawDate(history.ScheduleIndex(0))),
                QString::fromStdString(IsoDrawDate(history.ScheduleIndex(total - 1))),
                QString::fromStdString(HistoryBehindText(history, LocalToday()))));
}

CliExit HistoryImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    const CliResult<QString> source
        = OnePositionalFile(parser, arguments, QStringLiteral("history import"));
    if (source.ends())
        return source.exit();
    // Read in full before the user's history is located or locked, so an invalid source ends the
    // command with nothing touched.
    HistoryReadResult read = ReadHistoryFile(*source);
    if (!read.history)
        return DataError(read.errorText);
    const HistoryLocation location = UserHistoryLocation();
    if (location.path.isEmpty())
        return DataError(
            QStringLiteral("tallgrass-cli: %1; nothing changed").arg(location.problem));

    const Outcome done = ReplaceHistoryUnderLock(
        location.path, *read.history, ImportChange(), companionLockPatience);
    if (std::optional<CliExit> failed = AfterWrite(done))
        return *failed;
    // The history has already changed here, so printing goes through PrintOutAfterChange, which is
    // told what was done. The count is filled in first and the texts together in one arg call,
    // which replaces in a single pass: a path that contains %3 or %4 stays as it is. An empty
    // backupPath leaves the remark about the previous history out.
    return PrintOutAfterChange(
        QStringLiteral("imported %1 draws from %2 into %3%4\n")
            .arg(read.history->totalDraws())
            .arg(*source, location.path,
                done.backupPath.empty() ? QString()
                                        : QStringLiteral(" (the previous history is kept as %1)")
                                              .arg(QString::fromStdString(done.backupPath))),
        QStringLiteral("imported"))
        .value_or(Success());
}

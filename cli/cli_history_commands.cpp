// history export, check and import. Only import writes the user's history, through the store's
// replacement under the lock.
#include "cli_commands.h"
#include "cli_options.h"
#include "cli_support.h"
#include "draw_calendar.h"
#include "history_csv.h"
#include "history_store.h"

// The --out path is judged before the history is read, so a refused target ends the command before
// any input is consumed. The parser must have its options before ParseOrFail runs, since one added
// later would be refused as unknown.
int HistoryExport(const QStringList& arguments)
{
    const QString command = QStringLiteral("history export");
    QCommandLineParser parser;
    AddHistoryOptions(parser);
    parser.addOption({ QStringLiteral("out"),
        QStringLiteral("The file to write (default, or -: stdout)."), QStringLiteral("FILE") });
    ParseOrFail(parser, arguments, command);
    if (!parser.positionalArguments().isEmpty())
        UsageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]),
            command);
    // Without --out the name "-" stands in, so a single WriteFileChecked call serves stdout and
    // files alike. The false lets the name end in anything, as .png is asked only of pictures.
    const QString out = parser.isSet(QStringLiteral("out")) ? CheckedOutPath(parser, command, false)
                                                            : QStringLiteral("-");
    const std::string text = FormatHistoryCsv(ReadChosenHistory(parser, command));
    if (const QString problem = WriteFileChecked(out, text); !problem.isEmpty())
        DataError(QStringLiteral("tallgrass-cli: ") + problem);
    return exitSuccess;
}

int HistoryCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QString path = OnePositionalFile(parser, arguments, QStringLiteral("history check"));
    const HistoryReadResult read = ReadHistoryFile(path);
    if (!read.history)
        DataError(read.errorText);
    // Draw dates are looked up by an index that starts at 0, so the last draw is total - 1: 371
    // draws run from index 0 to index 370.
    const int total = read.history->totalDraws();
    PrintOut(QStringLiteral("%1: %2 draws, %3 to %4\n")
                 .arg(path)
                 .arg(total)
                 .arg(QString::fromStdString(IsoDrawDate(0)),
                     QString::fromStdString(IsoDrawDate(total - 1))));
    return exitSuccess;
}

int HistoryImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QString source = OnePositionalFile(parser, arguments, QStringLiteral("history import"));
    HistoryReadResult read = ReadHistoryFile(source);
    if (!read.history)
        DataError(read.errorText);
    // The source has been read and accepted by now, so a bad file ends the command before the
    // user's history is even located.
    const HistoryLocation location = UserHistoryLocation();
    if (location.path.isEmpty())
        DataError(QStringLiteral("tallgrass-cli: %1; nothing changed").arg(location.problem));

    const HistoryReplacement done = ReplaceHistoryUnderLock(location.path, *read.history);
    if (done.result != HistoryReplacement::Result::Replaced)
        DataError(QStringLiteral("tallgrass-cli: ") + done.message);
    // The replacement has already happened here. An empty backupPath leaves the note in brackets
    // out.
    PrintOutAfterChange(
        QStringLiteral("imported %1 draws from %2 into %3%4\n")
            .arg(read.history->totalDraws())
            .arg(source, location.path,
                done.backupPath.isEmpty()
                    ? QString()
                    : QStringLiteral(" (the previous history is kept as %1)").arg(done.backupPath)),
        QStringLiteral("imported"));
    return exitSuccess;
}

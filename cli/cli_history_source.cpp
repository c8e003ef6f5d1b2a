/*
 * Decides which history a command works on and reads it: a file named on the command line, the
 * built-in draws, or the user's own file. AddHistoryOptions has to run before the parser does;
 * ReadChosenHistory then gets the checked choice from HistoryOption and reads accordingly. Results
 * come back as either a value or an exit, so a caller tests ends() before it uses the value.
 */
#include "cli_history_source.h"

#include "history_store.h"

#include <QFileInfo>

void AddHistoryOptions(QCommandLineParser& parser)
{
    parser.addOption({ QStringLiteral("history"),
        QStringLiteral("Read the history from FILE (history file format; - reads stdin)."),
        QStringLiteral("FILE") });
    parser.addOption(
        { QStringLiteral("builtin"), QStringLiteral("Use the built-in history of 371 draws.") });
}

CliResult<QString> HistoryOption(const QCommandLineParser& parser, const QString& command)
{
    const bool fromFile = parser.isSet(QStringLiteral("history"));
    if (fromFile && parser.isSet(QStringLiteral("builtin")))
        return UsageError(QStringLiteral("--history and --builtin exclude each other"), command);
    // An empty path stands for no --history at all, which is why an empty value given to the
    // option is refused below.
    if (!fromFile)
        return QString();
    const QString path = parser.value(QStringLiteral("history"));
    if (path.isEmpty())
        return UsageError(QStringLiteral("--history must name a file, or - for stdin"), command);
    return path;
}

CliResult<DrawHistory> ReadChosenHistory(const QCommandLineParser& parser, const QString& command)
{
    const CliResult<QString> given = HistoryOption(parser, command);
    if (given.ends())
        return given.exit();
    if (parser.isSet(QStringLiteral("builtin")))
        return BuiltInHistory();
    if (given->isEmpty()) {
        const HistoryLocation location = UserHistoryLocation();
        if (location.path.isEmpty())
            return DataError(QStringLiteral("tallgrass-cli: %1; give --history FILE or --builtin")
                                 .arg(location.problem));
        return ReadUsersHistory(location.path);
    }
    HistoryReadResult read = ReadHistoryFile(*given);
    if (!read.history)
        return DataError(read.errorText);
    return std::move(*read.history);
}

CliResult<DrawHistory> ReadUsersHistory(const QString& path, const QString& whenInvalid)
{
    // Only no file at all means the built-in history; a link to nothing is reported.
    const QFileInfo info(path);
    // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is needed to
    // send that case on to the read.
    if (!info.exists() && !info.isSymLink())
        return BuiltInHistory();
    HistoryReadResult read = ReadHistoryFile(path);
    if (!read.history)
        return DataError(whenInvalid.isEmpty() ? read.errorText
                                               : read.errorText + QLatin1Char('\n') + whenInvalid);
    return std::move(*read.history);
}

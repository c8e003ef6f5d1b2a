#include "cli_options.h"

#include "cli_help.h"
#include "cli_support.h"
#include "file_writer.h"
#include "history_store.h"
#include "span_name.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The one positional argument, named `what` in the message when it is missing.
QString OnlyPositional(
    const QCommandLineParser& parser, const QString& what, const QString& command)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        UsageError(positional.isEmpty()
                ? QStringLiteral("missing ") + what
                : QStringLiteral("unexpected argument '%1'").arg(positional[1]),
            command);
    return positional[0];
}

// The names --span takes, in the order of drawsToTest 1..6.
QStringList SpanNames()
{
    QStringList names;
    for (std::size_t row = 1; row < spanTable.size(); ++row)
        names << SpanName(static_cast<int>(row));
    return names;
}

} // namespace

void ParseOrFail(QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all would offer Qt's display options, which the companion
    // has no use for.
    parser.addOption(
        { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Print this help.") });
    if (!parser.parse(arguments))
        UsageError(parser.errorText(), command);
    if (parser.isSet(QStringLiteral("help"))) {
        PrintOut(CommandHelp(command, parser.helpText()));
        throw CliExit { exitSuccess, {} };
    }
}

int ParseInteger(
    const QString& text, int low, int high, const QString& what, const QString& command)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        UsageError(QStringLiteral("%1 must be a whole number from %2 to %3, not '%4'")
                       .arg(what)
                       .arg(low)
                       .arg(high)
                       .arg(text),
            command);
    return value;
}

QString OnePositionalFile(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    ParseOrFail(parser, arguments, command);
    const QString file = OnlyPositional(parser, QStringLiteral("FILE"), command);
    if (file.isEmpty())
        UsageError(QStringLiteral("FILE must not be empty"), command);
    return file;
}

void AddHistoryOptions(QCommandLineParser& parser)
{
    parser.addOption({ QStringLiteral("history"),
        QStringLiteral("Read the history from FILE (history file format; - reads stdin)."),
        QStringLiteral("FILE") });
    parser.addOption(
        { QStringLiteral("builtin"), QStringLiteral("Use the built-in history of 371 draws.") });
}

namespace {

// The --history FILE given, or an empty string; checks the pair of options.
QString HistoryOption(const QCommandLineParser& parser, const QString& command)
{
    const bool fromFile = parser.isSet(QStringLiteral("history"));
    if (fromFile && parser.isSet(QStringLiteral("builtin")))
        UsageError(QStringLiteral("--history and --builtin exclude each other"), command);
    if (!fromFile)
        return {};
    const QString path = parser.value(QStringLiteral("history"));
    if (path.isEmpty())
        UsageError(QStringLiteral("--history must name a file, or - for stdin"), command);
    return path;
}

} // namespace

DrawHistory ReadChosenHistory(const QCommandLineParser& parser, const QString& command)
{
    const QString given = HistoryOption(parser, command);
    if (parser.isSet(QStringLiteral("builtin")))
        return BuiltInHistory();
    QString path = given;
    if (path.isEmpty()) {
        const HistoryLocation location = UserHistoryLocation();
        if (location.path.isEmpty())
            DataError(QStringLiteral("tallgrass-cli: %1; give --history FILE or --builtin")
                          .arg(location.problem));
        return ReadUsersHistory(location.path);
    }
    HistoryReadResult read = ReadHistoryFile(path);
    if (!read.history)
        DataError(read.errorText);
    return std::move(*read.history);
}

DrawHistory ReadUsersHistory(const QString& path, const QString& whenInvalid)
{
    // Only no file at all means the built-in history; a link to nothing is reported.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return BuiltInHistory();
    HistoryReadResult read = ReadHistoryFile(path);
    if (!read.history)
        DataError(whenInvalid.isEmpty() ? read.errorText
                                        : read.errorText + QLatin1Char('\n') + whenInvalid);
    return std::move(*read.history);
}

void AddViewOptions(QCommandLineParser& parser, ViewCommand command)
{
    AddHistoryOptions(parser);
    parser.addOption({ QStringLiteral("span"),
        QStringLiteral(
            "The span: 208, 104, 52, 26, 13, or all (skip-table and pairs only). Default 208."),
        QStringLiteral("S") });
    parser.addOption({ QStringLiteral("number"),
        QStringLiteral("The tested number, 1..35. Default 1."), QStringLiteral("N") });
    parser.addOption({ QStringLiteral("draw"),
        QStringLiteral("The selected draw, counted from 1. Default the newest draw for chart-date "
                       "and frequency-chart, the first draw for graph-date and trend-graph."),
        QStringLiteral("N") });
    parser.addOption({ QStringLiteral("slot"),
        QStringLiteral("The entry slot, 1..209 (209 is the next, not yet entered draw). Default "
                       "208."),
        QStringLiteral("K") });
    parser.addOption({ QStringLiteral("numbers"),
        QStringLiteral(
            "The random set shown, five distinct numbers 1..35. Default a freshly generated set.")
            + (command == ViewCommand::Analyze
                    ? QStringLiteral(" For ticket, the ticket's five numbers (no default).")
                    : QString()),
        QStringLiteral("A,B,C,D,E") });
    parser.addOption({ QStringLiteral("click"),
        QStringLiteral(
            "A left-button press at client pixel X,Y after the first paint; repeatable."),
        QStringLiteral("X,Y") });
    if (command == ViewCommand::Analyze)
        parser.addOption({ QStringLiteral("size"),
            QStringLiteral("For pairs: 2 counts pairs, 3 triplets. Default 2."),
            QStringLiteral("2|3") });
}

const CliView& ChosenView(const QCommandLineParser& parser, const QString& command)
{
    const QString name = OnlyPositional(parser, QStringLiteral("VIEW"), command);
    const CliView* view = FindCliView(name);
    if (!view)
        UsageError(QStringLiteral("unknown view '%1'").arg(name), command);
    return *view;
}

ViewOptions ReadViewOptions(
    const QCommandLineParser& parser, const CliView& view, const QString& command)
{
    const auto refuseUnless = [&](const char* option, unsigned bit) {
        if (parser.isSet(QLatin1String(option)) && (view.options & bit) == 0)
            UsageError(QStringLiteral("--%1 does not apply to view '%2'")
                           .arg(QLatin1String(option), QLatin1String(view.name)),
                command);
    };
    refuseUnless("span", optionSpan);
    refuseUnless("number", optionNumber);
    refuseUnless("draw", optionDraw);
    refuseUnless("slot", optionSlot);
    refuseUnless("numbers", optionNumbers);
    refuseUnless("click", optionClick);
    // Only analyze has --size; asking render's parser about it would warn.
    if (parser.optionNames().contains(QStringLiteral("size")) && (view.options & optionSize) == 0)
        UsageError(
            QStringLiteral("--size does not apply to view '%1'").arg(QLatin1String(view.name)),
            command);
    HistoryOption(parser, command);

    ViewOptions options;
    if (view.options & optionSpan) {
        const QString span = parser.isSet(QStringLiteral("span"))
            ? parser.value(QStringLiteral("span"))
            : QStringLiteral("208");
        const QStringList spans = SpanNames();
        const qsizetype row = spans.indexOf(span);
        const qsizetype allowed = (view.options & optionSpanAll) ? spans.size() : spans.size() - 1;
        if (row < 0 || row >= allowed)
            UsageError(QStringLiteral("--span must be one of %1, not '%2'")
                           .arg(spans.mid(0, allowed).join(QStringLiteral(", ")), span),
                command);
        options.drawsToTest = static_cast<std::int16_t>(row + 1);
    }
    if (view.options & optionNumber) {
        options.testedNumber = static_cast<std::int16_t>(parser.isSet(QStringLiteral("number"))
                ? ParseInteger(parser.value(QStringLiteral("number")), 1, 35,
                    QStringLiteral("--number"), command)
                : 1);
    }
    if (view.options & optionDraw && parser.isSet(QStringLiteral("draw"))) {
        options.draw = ParseInteger(parser.value(QStringLiteral("draw")), 1, maxTotalDraws,
            QStringLiteral("--draw"), command);
    }
    if (view.options & optionSlot) {
        options.slot = parser.isSet(QStringLiteral("slot"))
            ? ParseInteger(
                parser.value(QStringLiteral("slot")), 1, 209, QStringLiteral("--slot"), command)
            : 208;
    }
    if (parser.isSet(QStringLiteral("numbers"))) {
        const QStringList parts = parser.value(QStringLiteral("numbers")).split(QLatin1Char(','));
        if (parts.size() != 5)
            UsageError(QStringLiteral("--numbers takes five numbers A,B,C,D,E, not '%1'")
                           .arg(parser.value(QStringLiteral("numbers"))),
                command);
        for (const QString& part : parts) {
            const int number
                = ParseInteger(part, 1, 35, QStringLiteral("each of --numbers"), command);
            if (std::find(options.numbers.begin(), options.numbers.end(), number)
                != options.numbers.end())
                UsageError(QStringLiteral("--numbers must be five distinct numbers; %1 repeats")
                               .arg(number),
                    command);
            options.numbers.push_back(number);
        }
    }
    if (view.options & optionSize) {
        const QString size = parser.isSet(QStringLiteral("size"))
            ? parser.value(QStringLiteral("size"))
            : QStringLiteral("2");
        if (size != QLatin1String("2") && size != QLatin1String("3"))
            UsageError(
                QStringLiteral("--size must be 2 (pairs) or 3 (triplets), not '%1'").arg(size),
                command);
        options.size = size.toInt();
    }
    for (const QString& click : parser.values(QStringLiteral("click"))) {
        const QStringList parts = click.split(QLatin1Char(','));
        if (parts.size() != 2)
            UsageError(QStringLiteral("--click takes X,Y, not '%1'").arg(click), command);
        options.clicks.emplace_back(
            ParseInteger(parts[0], 0, 639, QStringLiteral("the click's X"), command),
            ParseInteger(parts[1], 0, 439, QStringLiteral("the click's Y"), command));
    }
    return options;
}

QString CheckedOutPath(const QCommandLineParser& parser, const QString& command, bool pngOnly)
{
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty())
        UsageError(QStringLiteral("--out must name a file, or - for stdout"), command);
    const FileTarget target = ResolveFileTarget(out);
    switch (target.kind) {
    case FileTarget::Kind::Folder:
        UsageError(QStringLiteral("--out %1 is a folder").arg(out), command);
    case FileTarget::Kind::Other:
        UsageError(QStringLiteral("--out %1 is neither a regular file, a FIFO nor a character "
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

    const QString read = HistoryOption(parser, command);
    if (!read.isEmpty() && SameFile(out, read))
        UsageError(
            QStringLiteral("--out %1 is the history being read (%2)").arg(out, read), command);
    const QString user = DefaultHistoryPath();
    if (!user.isEmpty()) {
        const QString only
            = QStringLiteral("; only the analyzer, 'history import' and 'history merge' write it");
        if (SameFile(out, user))
            UsageError(
                QStringLiteral("--out %1 is the user's history file %2%3").arg(out, user, only),
                command);
        const QString backup = user + QStringLiteral(".bak");
        if (SameFile(out, backup))
            UsageError(QStringLiteral("--out %1 is the backup of the user's history, %2%3")
                           .arg(out, backup, only),
                command);
        // Replacing the lock file would leave its holder locking a file no longer there.
        const QString lock = user + QStringLiteral(".lock");
        if (SameFile(out, lock))
            UsageError(
                QStringLiteral("--out %1 is the lock of the user's history, %2").arg(out, lock),
                command);
        // The analyzer removes such files at its start, as what a killed save left.
        const QFileInfo written(target.resolved);
        if (SameFile(written.absolutePath(), QFileInfo(user).absolutePath())
            && (IsTemporaryOf(user, written.fileName())
                || IsTemporaryOf(backup, written.fileName())))
            UsageError(QStringLiteral("--out %1 is named as a temporary file of the user's "
                                      "history, which the analyzer removes at its start")
                           .arg(out),
                command);
    }
    if (pngOnly && !out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        UsageError(QStringLiteral("--out %1 does not end in .png; render writes PNG only").arg(out),
            command);
    return out;
}

// tallgrass-cli: renders views to PNG, prints their computations as JSON, and exports, checks and
// imports the draw history. Runs without a display, on Qt's offscreen platform.
#include "app_state.h"
#include "cli_help.h"
#include "cli_views.h"
#include "command_ids.h"
#include "command_table.h"
#include "display_scale.h"
#include "draw_calendar.h"
#include "history_csv.h"
#include "history_store.h"
#include "main_window.h"
#include "window_factory.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The process exit statuses. They also travel in CliFailure::status, where exitSuccess marks a
// command that ended early after printing its help.
constexpr int exitSuccess = 0;
constexpr int exitInvalidData = 1;
constexpr int exitUsage = 2;

// Ends the command with a status and a message for stderr.
struct CliFailure {
    int status;
    // May be empty, and main then prints nothing. A final line break is optional, as main adds one
    // when it is absent.
    QString message;
};

// The command is put before --help in the hint: "render" gives 'tallgrass-cli render --help',
// while an empty command gives 'tallgrass-cli --help' without a double space.
[[noreturn]] void UsageError(const QString& message, const QString& command)
{
    throw CliFailure { exitUsage,
        QStringLiteral("tallgrass-cli: %1\nTry 'tallgrass-cli %2--help'.")
            .arg(message, command.isEmpty() ? QString() : command + QLatin1Char(' ')) };
}

// Leaves by exception rather than by exit(), so locals on the way out, such as the HistoryLock in
// HistoryImport, are destroyed. Callers rely on it not returning and read their optional results
// straight after the check.
[[noreturn]] void DataError(const QString& message)
{
    throw CliFailure { exitInvalidData, message };
}

// Writes UTF-8 whatever the locale is. The text goes out by length and is not a format string, so
// a % in a path is printed as it stands.
void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// The history the command reads: --history FILE, --builtin, or the user's file when it exists.
void AddHistoryOptions(QCommandLineParser& parser)
{
    parser.addOption({ QStringLiteral("history"),
        QStringLiteral("Read the history from FILE (history file format)."),
        QStringLiteral("FILE") });
    parser.addOption(
        { QStringLiteral("builtin"), QStringLiteral("Use the built-in history of 371 draws.") });
}

// Only the user's own file may be absent, and the built-in history then takes its place. A FILE
// named with --history goes to ReadHistoryFile even when it does not exist, so a mistyped name is
// not silently replaced by other data.
DrawHistory ReadChosenHistory(const QCommandLineParser& parser, const QString& command)
{
    const bool fromFile = parser.isSet(QStringLiteral("history"));
    if (fromFile && parser.isSet(QStringLiteral("builtin")))
        UsageError(QStringLiteral("--history and --builtin exclude each other"), command);
    if (parser.isSet(QStringLiteral("builtin")))
        return BuiltInHistory();
    const QString path = fromFile ? parser.value(QStringLiteral("history")) : DefaultHistoryPath();
    if (!fromFile && !QFileInfo::exists(path))
        return BuiltInHistory();
    HistoryReadResult read = ReadHistoryFile(path);
    if (!read.history)
        DataError(read.errorText);
    // The move is needed to avoid a copy, because the value lies inside a local and is not itself
    // the local being returned.
    return std::move(*read.history);
}

// Qt's parse() takes the first element of the list for the program name and skips it, so callers
// pass a list that starts with the command word. Options of the command have to be added before
// this call, and the parser's values may be read only after it.
void ParseOrFail(QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    // With this mode "-span 52" is read as "--span 52" and not as a cluster of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Not addHelpOption(): its --help-all would offer Qt's display options, which the companion
    // has no use for.
    parser.addOption(
        { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Print this help.") });
    // parse() only reports an error, where process() would print it and end the program itself.
    // This way the status and the wording stay those of UsageError.
    if (!parser.parse(arguments))
        UsageError(parser.errorText(), command);
    // Help is answered before a caller looks at positionals or values, so "render --help" works
    // without a VIEW. The throw ends the command with status 0, which spares callers a test of
    // their own.
    if (parser.isSet(QStringLiteral("help"))) {
        Print(stdout, CommandHelp(command, parser.helpText()));
        throw CliFailure { exitSuccess, {} };
    }
}

// Both bounds are included. toInt clears ok for empty text, for trailing letters and for values
// that overflow an int, so these end in the same message as a number out of range. Callers count
// on the range when they narrow the result to 16 bits.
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

// The view options given on the command line, checked against what `view` takes.
ViewOptions ReadViewOptions(
    const QCommandLineParser& parser, const CliView& view, const QString& command)
{
    // Refuses an option only when it was given and the view lacks its bit, so that an option
    // without effect is reported instead of ignored. The blocks below can then take a given option
    // as one that applies.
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

    ViewOptions options;
    if (view.options & optionSpan) {
        const QString span = parser.isSet(QStringLiteral("span"))
            ? parser.value(QStringLiteral("span"))
            : QStringLiteral("208");
        // The order is part of the meaning, since the position plus 1 becomes drawsToTest: "208"
        // at 0 gives 1, "52" at 2 gives 3 and "all" at 5 gives 6.
        const QStringList spans { QStringLiteral("208"), QStringLiteral("104"),
            QStringLiteral("52"), QStringLiteral("26"), QStringLiteral("13"),
            QStringLiteral("all") };
        const qsizetype row = spans.indexOf(span);
        // indexOf gives -1 for a name not in the list. Row 5 is "all", which is accepted only from
        // views that carry optionSpanAll.
        if (row < 0 || (row == 5 && (view.options & optionSpanAll) == 0))
            UsageError(
                QStringLiteral("--span must be one of 208, 104, 52, 26, 13%1, not '%2'")
                    .arg(
                        (view.options & optionSpanAll) ? QStringLiteral(", all") : QString(), span),
                command);
        options.drawsToTest = static_cast<std::int16_t>(row + 1);
    }
    if (view.options & optionNumber) {
        options.testedNumber = static_cast<std::int16_t>(parser.isSet(QStringLiteral("number"))
                ? ParseInteger(parser.value(QStringLiteral("number")), 1, 35,
                    QStringLiteral("--number"), command)
                : 1);
    }
    // An absent --draw leaves the field as ViewOptions initialises it, because the default differs
    // between views. The upper bound is the capacity, not the length of the chosen history, which
    // has not been read yet; ApplyViewOptions gets the value later together with the state.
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
    // No bit is tested here, as refuseUnless has already turned the option away from views that do
    // not take it. An empty part, as in "1,2,,4,5", still counts towards the five and then fails
    // in ParseInteger.
    if (parser.isSet(QStringLiteral("numbers"))) {
        const QStringList parts = parser.value(QStringLiteral("numbers")).split(QLatin1Char(','));
        if (parts.size() != 5)
            UsageError(QStringLiteral("--numbers takes five numbers A,B,C,D,E, not '%1'")
                           .arg(parser.value(QStringLiteral("numbers"))),
                command);
        for (const QString& part : parts) {
            const int number
                = ParseInteger(part, 1, 35, QStringLiteral("each of --numbers"), command);
            // Compares with the numbers accepted so far, so "3,7,3,9,11" fails at the second 3.
            // The numbers are kept in the order given.
            if (std::find(options.numbers.begin(), options.numbers.end(), number)
                != options.numbers.end())
                UsageError(QStringLiteral("--numbers must be five distinct numbers; %1 repeats")
                               .arg(number),
                    command);
            options.numbers.push_back(number);
        }
    }
    // values() returns every --click in command-line order, and the presses are later replayed in
    // that order. The coordinates count from 0, so X ends at 639 and Y at 439.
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

// Every option is registered whatever the view, because the view is known only once the line has
// been parsed. ReadViewOptions then refuses those that do not apply.
void AddViewOptions(QCommandLineParser& parser)
{
    AddHistoryOptions(parser);
    parser.addOption({ QStringLiteral("span"),
        QStringLiteral("The span: 208, 104, 52, 26, 13, or all (skip-table only). Default 208."),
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
            "The random set shown, five distinct numbers 1..35. Default a freshly generated set."),
        QStringLiteral("A,B,C,D,E") });
    parser.addOption({ QStringLiteral("click"),
        QStringLiteral(
            "A left-button press at client pixel X,Y after the first paint; repeatable."),
        QStringLiteral("X,Y") });
}

// With two or more positionals the second is the one reported, as the first is taken for the VIEW.
// A view that is known but not available gets its own message, so it is not mistaken for a
// misspelt name.
const CliView& ChosenView(const QCommandLineParser& parser, const QString& command)
{
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        UsageError(positional.isEmpty()
                ? QStringLiteral("missing VIEW")
                : QStringLiteral("unexpected argument '%1'").arg(positional[1]),
            command);
    const CliView* view = FindCliView(positional[0]);
    if (!view)
        UsageError(QStringLiteral("unknown view '%1'").arg(positional[0]), command);
    if (!view->available)
        UsageError(
            QStringLiteral("the view '%1' is not in this version yet").arg(positional[0]), command);
    return *view;
}

// The program's windows, opened the way a user opens them: the view's window from the main
// window's button (and for a second-level view, its date window first, then button 1020), with
// the options put into the shared state before the first paint.
class ViewSession {
public:
    // The order of the steps matters: the first window is opened, the options go into the state,
    // and only then is a second-level window opened, so that it is created with the options
    // already in place. An option the state cannot take ends the command as a usage error.
    ViewSession(DrawHistory history, const CliView& view, const ViewOptions& options,
        const QString& command)
        : m_state(std::move(history))
        , m_shell(m_state, CreateFirstLevelWindow)
        , m_main(m_shell)
    {
        // Set before the first Deliver, so that it already holds while the windows below are
        // opened.
        m_shell.suppressDialogs = true;
        // An openButton of 0 means that there is no button to press for this view.
        if (view.openButton != 0)
            m_shell.Deliver(view.openButton, m_main);
        const QString problem = ApplyViewOptions(options, m_state);
        if (!problem.isEmpty())
            UsageError(problem, command);
        if (view.secondLevel)
            m_shell.Deliver(idViewSecondLevel, *m_shell.FrontWindow());
    }

    AppState& state() { return m_state; }
    // Looked up anew at each call, so the result follows whichever window the shell has in front.
    // The reference must not outlive the session.
    CanvasWindow& window() const { return *m_shell.FrontWindow(); }

private:
    // Members are built in this order and destroyed in reverse. The shell is built on the state
    // and the main window on the shell, so moving a declaration would hand over an object that
    // does not exist yet.
    AppState m_state;
    Shell m_shell;
    MainWindow m_main;
};

// The command line is checked in full, --out included, before the history is read and any window
// is built. The picture is taken only after the first paint and the replayed clicks.
int Render(const QStringList& arguments)
{
    const QString command = QStringLiteral("render");
    QCommandLineParser parser;
    AddViewOptions(parser);
    parser.addOption({ QStringLiteral("out"), QStringLiteral("The PNG file to write."),
        QStringLiteral("FILE.png") });
    parser.addOption({ QStringLiteral("window"),
        QStringLiteral("Write the whole window, menu bar and buttons included.") });
    ParseOrFail(parser, arguments, command);
    const CliView& view = ChosenView(parser, command);
    const ViewOptions options = ReadViewOptions(parser, view, command);
    if (!parser.isSet(QStringLiteral("out")))
        UsageError(QStringLiteral("missing --out FILE.png"), command);

    ViewSession session(ReadChosenHistory(parser, command), view, options, command);
    CanvasWindow& window = session.window();
    CanvasWidget& canvas = window.canvasWidget();
    canvas.PaintPending(); // the first showing: cleared to LightGray, then painted
    for (const QPoint& click : options.clicks) {
        window.LeftButtonPress(click.x(), click.y());
        // Painted after each press, so that the next click meets the window as a user would see it
        // and the picture includes the last one.
        canvas.PaintPending();
    }
    QImage picture = canvas.image();
    if (parser.isSet(QStringLiteral("window"))) {
        // Only --window needs the window shown: grab() draws the widget with its children, and
        // processEvents lets pending layout and paint events run first. Otherwise the canvas image
        // alone is saved.
        window.show();
        QApplication::processEvents();
        picture = window.grab().toImage();
    }
    const QString out = parser.value(QStringLiteral("out"));
    // The format is named outright, so the file is a PNG whatever its suffix.
    if (!picture.save(out, "PNG"))
        DataError(QStringLiteral("tallgrass-cli: cannot write %1").arg(out));
    return exitSuccess;
}

int Analyze(const QStringList& arguments)
{
    const QString command = QStringLiteral("analyze");
    QCommandLineParser parser;
    AddViewOptions(parser);
    ParseOrFail(parser, arguments, command);
    const CliView& view = ChosenView(parser, command);
    const ViewOptions options = ReadViewOptions(parser, view, command);
    ViewSession session(ReadChosenHistory(parser, command), view, options, command);
    // The window's first paint comes before the computation is read, as on screen (the random
    // view puts its set in order at its first paint).
    session.window().canvasWidget().PaintPending();
    for (const QPoint& click : options.clicks) {
        session.window().LeftButtonPress(click.x(), click.y());
        session.window().canvasWidget().PaintPending();
    }
    // Compact JSON holds no line breaks of its own, so the output is one line and a script can
    // read it as such.
    Print(stdout,
        QString::fromUtf8(
            QJsonDocument(view.analyze(session.state())).toJson(QJsonDocument::Compact))
            + QLatin1Char('\n'));
    return exitSuccess;
}

int HistoryExport(const QStringList& arguments)
{
    const QString command = QStringLiteral("history export");
    QCommandLineParser parser;
    AddHistoryOptions(parser);
    parser.addOption({ QStringLiteral("out"),
        QStringLiteral("The file to write (default: stdout)."), QStringLiteral("FILE") });
    ParseOrFail(parser, arguments, command);
    if (!parser.positionalArguments().isEmpty())
        UsageError(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]),
            command);
    const std::string text = FormatHistoryCsv(ReadChosenHistory(parser, command));
    // Sent as raw bytes, with no detour through QString, just as the file branch below writes
    // them.
    if (!parser.isSet(QStringLiteral("out"))) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return exitSuccess;
    }
    // QSaveFile writes to a temporary file and puts it under the final name only at commit(), so a
    // failed write leaves an existing file as it was.
    QSaveFile file(parser.value(QStringLiteral("out")));
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), static_cast<qint64>(text.size())) < 0 || !file.commit())
        DataError(QStringLiteral("tallgrass-cli: cannot write %1: %2")
                      .arg(file.fileName(), file.errorString()));
    return exitSuccess;
}

// For commands whose only argument is one FILE. Parsing comes first, so --help and unknown options
// are dealt with before a missing FILE is reported.
QString OnePositionalFile(
    QCommandLineParser& parser, const QStringList& arguments, const QString& command)
{
    ParseOrFail(parser, arguments, command);
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        UsageError(positional.isEmpty()
                ? QStringLiteral("missing FILE")
                : QStringLiteral("unexpected argument '%1'").arg(positional[1]),
            command);
    return positional[0];
}

int HistoryCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QString path = OnePositionalFile(parser, arguments, QStringLiteral("history check"));
    const HistoryReadResult read = ReadHistoryFile(path);
    if (!read.history)
        DataError(read.errorText);
    // Indexes start at 0 while the count starts at 1, hence total - 1 for the newest draw.
    const int total = read.history->totalDraws();
    Print(stdout,
        QStringLiteral("%1: %2 draws, %3 to %4\n")
            .arg(path)
            .arg(total)
            .arg(QString::fromStdString(IsoDrawDate(0)),
                QString::fromStdString(IsoDrawDate(total - 1))));
    return exitSuccess;
}

// The source is read before the lock is taken, so an invalid file touches nothing. The lock object
// lives to the end of the function and so spans both the backup and the save; giving it a narrower
// scope would separate the two.
int HistoryImport(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QString source = OnePositionalFile(parser, arguments, QStringLiteral("history import"));
    HistoryReadResult read = ReadHistoryFile(source);
    if (!read.history)
        DataError(read.errorText);

    const QString target = DefaultHistoryPath();
    HistoryLock lock(target);
    // The two failing cases need no break, because DataError does not return.
    switch (lock.TryLock()) {
    case HistoryLock::Outcome::Acquired:
        break;
    case HistoryLock::Outcome::HeldByAnother:
        DataError(
            QStringLiteral("tallgrass-cli: the analyzer is running and holds %1.lock; close it "
                           "and import again")
                .arg(target));
    case HistoryLock::Outcome::Unavailable:
        DataError(QStringLiteral("tallgrass-cli: cannot lock %1.lock").arg(target));
    }
    QString backup;
    // With no earlier history there is nothing to keep; backup then stays empty, which the final
    // message tests. The target is copied, not renamed, so it stays in place until the new one is
    // saved.
    if (QFileInfo::exists(target)) {
        backup = target + QStringLiteral(".bak");
        QFile current(target);
        // An older .bak is replaced only when commit() succeeds.
        QSaveFile copy(backup);
        if (!current.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)
            || copy.write(current.readAll()) < 0 || !copy.commit())
            DataError(
                QStringLiteral("tallgrass-cli: cannot keep a backup of %1 as %2; nothing changed")
                    .arg(target, backup));
    }
    // An empty string means success; otherwise it holds the reason.
    const QString failure = SaveHistoryFile(target, *read.history);
    if (!failure.isEmpty())
        DataError(QStringLiteral("tallgrass-cli: %1; nothing changed").arg(failure));
    Print(stdout,
        QStringLiteral("imported %1 draws from %2 into %3%4\n")
            .arg(read.history->totalDraws())
            .arg(source, target,
                backup.isEmpty()
                    ? QString()
                    : QStringLiteral(" (the previous history is kept as %1)").arg(backup)));
    return exitSuccess;
}

int History(const QStringList& arguments)
{
    const QString action = arguments.size() > 1 ? arguments[1] : QString();
    QStringList rest = arguments.mid(1);
    rest[0] = QStringLiteral("tallgrass-cli history ") + action;
    if (action == QLatin1String("export"))
        return HistoryExport(rest);
    if (action == QLatin1String("check"))
        return HistoryCheck(rest);
    if (action == QLatin1String("import"))
        return HistoryImport(rest);
    // Answers only for the group itself. "history export --help" goes to HistoryExport, where
    // ParseOrFail prints that command's own help.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        Print(stdout, HistoryHelp());
        return exitSuccess;
    }
    UsageError(action.isEmpty()
            ? QStringLiteral("missing history command (export, check or import)")
            : QStringLiteral("unknown history command '%1'").arg(action),
        QStringLiteral("history"));
}

// Each level drops one word: "tallgrass-cli history check a.csv" reaches History as "history check
// a.csv", and there the action is again element 1. For render and analyze the command word left in
// front fills the program-name place that the parser skips.
int Run(const QStringList& arguments)
{
    const QString command = arguments.size() > 1 ? arguments[1] : QString();
    QStringList rest = arguments.mid(1);
    if (command == QLatin1String("render"))
        return Render(rest);
    if (command == QLatin1String("analyze"))
        return Analyze(rest);
    if (command == QLatin1String("history"))
        return History(rest);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        Print(stdout, TopHelp());
        return exitSuccess;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-v")) {
        // TG_VERSION has to be a string literal macro, since QStringLiteral works on literals at
        // compile time.
        Print(stdout, QStringLiteral("tallgrass-cli %1\n").arg(QStringLiteral(TG_VERSION)));
        return exitSuccess;
    }
    UsageError(command.isEmpty() ? QStringLiteral("missing command")
                                 : QStringLiteral("unknown command '%1'").arg(command),
        QString());
}

// Qt's own notes (a runtime folder it made up, a window it cannot raise off screen) are no
// business of a script reading our output; only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // These go to stderr, which keeps stdout for results alone. After a fatal message Qt still
    // ends the program once the handler returns.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Print(stderr, message + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    // Installed before QApplication is built, so that messages from its start-up pass through the
    // filter too.
    qInstallMessageHandler(QuietQtMessages);
    // The companion never needs a display, even to render a whole window. An offscreen platform
    // given with options (a screen of some scale, say) is kept, and --window then shows the
    // window at that screen's scale as the program would.
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseWholeScaleFactors();
    QApplication application(argc, argv);
    SizeTextForWholeScale();
    QApplication::setApplicationName(QStringLiteral("TG"));
    // Every CliFailure ends here. By then unwinding has destroyed the windows of a ViewSession,
    // while the application object they need is still alive.
    try {
        return Run(QApplication::arguments());
    } catch (const CliFailure& failure) {
        if (!failure.message.isEmpty())
            Print(stderr,
                failure.message.endsWith(QLatin1Char('\n')) ? failure.message
                                                            : failure.message + QLatin1Char('\n'));
        return failure.status;
    }
}

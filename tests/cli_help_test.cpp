// The help texts, the man page and the bash completion of tallgrass-cli, held against the command
// itself: every help is complete and its examples run, every help and usage text of the
// companion and the program is UTF-8, and the man page and the completion know every view and
// every option the command takes.
#include "cli_run.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sets of std::string, which gtest prints readably.
using Names = std::set<std::string>;

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome Run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    static QTemporaryDir dataHome;
    const CliRun run = RunProgram(program, arguments, dataHome.path(), folder);
    return { run.status, QString::fromUtf8(run.out), QString::fromUtf8(run.err) };
}

Outcome Cli(const QStringList& arguments, const QString& folder = {})
{
    return Run(QStringLiteral(TG_CLI_PATH), arguments, folder);
}

QString ReadText(const char* path)
{
    QFile file(QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// The views and commands of the companion's interface.
const QStringList views { "main", "frequency", "regression", "conjunction", "overdue", "chart-date",
    "patterns", "entry-date", "graph-date", "skip-table", "random", "frequency-chart",
    "trend-graph", "entry" };
Names ViewNames()
{
    Names names;
    for (const QString& view : views)
        names.insert(view.toStdString());
    return names;
}

// In the order their examples run: the undo's after the import's, which keeps a version.
const QStringList commands { "render", "analyze", "history export", "history check",
    "history import", "history merge", "history update", "history versions", "history undo" };

QString Help(const QString& command)
{
    const Outcome outcome = Cli(command.split(' ', Qt::SkipEmptyParts) << "--help");
    EXPECT_EQ(outcome.status, 0) << command.toStdString();
    return outcome.out;
}

// The section of `text` that starts with the line `title` and ends at the next blank line.
QString Section(const QString& text, const QString& title)
{
    const qsizetype begin = text.indexOf(QLatin1Char('\n') + title + QLatin1Char('\n'));
    if (begin < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n\n"), begin + 1);
    return text.mid(begin + 1, end < 0 ? -1 : end - begin - 1);
}

Names Options(const QString& text)
{
    Names options;
    // Words joined by hyphens, "\-" in the man page: --dry-run.
    static const QRegularExpression option(
        QStringLiteral(R"((?:\\-\\-|--)([a-z]+(?:(?:\\-|-)[a-z]+)*))"));
    for (const QRegularExpressionMatch& match : option.globalMatch(text))
        options.insert("--"
            + match.captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-")).toStdString());
    return options;
}

// The table of render's help: each VIEW and the options that set its state.
std::map<std::string, Names> ViewOptionTable()
{
    std::map<std::string, Names> table;
    const QString section
        = Section(Help(QStringLiteral("render")), QStringLiteral("usage error):"));
    for (const QString& line : section.split(QLatin1Char('\n')).mid(1)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty())
            table[words[0].toStdString()] = Options(line);
    }
    return table;
}

TEST(CliHelp, EveryCommandsHelpIsComplete)
{
    for (const QString& command : commands) {
        SCOPED_TRACE(command.toStdString());
        const QString help = Help(command);
        // A command without arguments ends its line there.
        const QRegularExpression usage("^Usage: tallgrass-cli " + command + "[ \n]");
        EXPECT_TRUE(usage.match(help).hasMatch()) << help.toStdString();
        EXPECT_TRUE(Section(help, "Options:").contains("-h, --help"));
        EXPECT_TRUE(Section(help, "Exit status:").contains("  2  invalid usage"));
        EXPECT_TRUE(Section(help, "Examples:")
                        .contains(QRegularExpression("  tallgrass-cli " + command + "[ \n]")));
    }
    Names tableViews;
    for (const auto& [view, options] : ViewOptionTable())
        tableViews.insert(view);
    EXPECT_EQ(tableViews, ViewNames());

    const QString top = Help({});
    for (const QString& command : commands)
        EXPECT_TRUE(top.contains("  " + command + ' ')) << command.toStdString();
    for (const QString& view : views)
        EXPECT_TRUE(top.contains(QRegularExpression("[ \n]" + view + "[,.]")))
            << view.toStdString();
    EXPECT_FALSE(Section(top, "Exit status:").isEmpty());
    const QString history = Help(QStringLiteral("history"));
    for (const char* action :
        { "export", "check", "import", "merge", "update", "versions", "undo" })
        EXPECT_TRUE(history.contains(QStringLiteral("\n  ") + action + ' ')) << action;
}

TEST(CliHelp, TopHelpShowsAUsageErrorAsItIsPrinted)
{
    // The example is the message, then the hint, below the status 2 it shows.
    const QStringList lines = Section(Help({}), "Exit status:").split('\n');
    const qsizetype at = lines.indexOf(QRegularExpression("^ +tallgrass-cli: unknown view '.*"));
    ASSERT_GE(at, 0);
    ASSERT_LT(at + 1, lines.size());
    const QString message = lines[at].trimmed();
    const QString hint = lines[at + 1].trimmed();
    ASSERT_TRUE(message.startsWith("tallgrass-cli: unknown view '")) << message.toStdString();
    const QString view = message.section('\'', 1, 1);
    const QString command = hint.section('\'', 1, 1).section(' ', 1, 1);
    const Outcome outcome = Cli({ command, view, "--builtin" });
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, message + '\n' + hint + '\n');
}

TEST(CliHelp, EveryExampleRuns)
{
    QTemporaryDir folder;
    // The examples of the helps and of the man page. Those that check and import a file use the
    // one an export example writes; the merge examples a results file of the last draws and
    // one more, so that a merge changes the history and an undo has something to undo.
    ASSERT_EQ(
        Cli({ "history", "export", "--builtin", "--out", "backup.csv" }, folder.path()).status, 0);
    QFile results(folder.filePath("results.csv"));
    ASSERT_TRUE(results.open(QIODevice::WriteOnly));
    results.write(
        "Date,Numbers\n22/2/1997,6 9 10 11 26\n26/2/1997,8 17 19 28 29\n1/3/1997,5 7 24 27 35\n");
    results.close();
    // The new-history examples: 208 draws of the schedule, Wednesdays and Saturdays from
    // Wednesday, January 8, 2025.
    QFile thisYear(folder.filePath("this-year.csv"));
    ASSERT_TRUE(thisYear.open(QIODevice::WriteOnly));
    QDate date(2025, 1, 8);
    for (int draw = 0; draw < 208; ++draw) {
        thisYear.write(date.toString(Qt::ISODate).toLatin1() + ",1,2,3,4,5\n");
        date = date.addDays(date.dayOfWeek() == Qt::Wednesday ? 3 : 4);
    }
    thisYear.close();
    QStringList examples;
    for (const QString& command : QStringList { QString() } + commands) {
        for (const QString& line : Section(Help(command), "Examples:").split('\n').mid(1))
            examples << line.trimmed();
    }
    ASSERT_GE(examples.size(), commands.size());
    // And the man page's, between .EX and .EE.
    const QString man = ReadText(TG_MAN_PAGE);
    static const QRegularExpression block(
        QStringLiteral(R"(\n\.EX\n(.*?)\n\.EE\n)"), QRegularExpression::DotMatchesEverythingOption);
    qsizetype manExamples = 0;
    for (const QRegularExpressionMatch& match : block.globalMatch(man)) {
        for (const QString& line : match.captured(1).split('\n')) {
            examples << QString(line).replace(QStringLiteral("\\-"), QStringLiteral("-"));
            ++manExamples;
        }
    }
    ASSERT_GE(manExamples, 4);
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        // The update's examples fetch from the web, which the tests never reach: history
        // update's own tests run it against a server of theirs.
        if (example.contains(QLatin1String("history update")))
            continue;
        QString line = example;
        line.replace(QRegularExpression("^tallgrass-cli "), "\"$TALLGRASS_CLI\" ");
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TALLGRASS_CLI", TG_CLI_PATH);
        environment.insert("XDG_DATA_HOME", folder.filePath("data"));
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(folder.path());
        shell.start("/bin/sh", { "-c", line });
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    }
}

// What is wrong with `bytes` as text, or "" when they are clean UTF-8: bytes that are not UTF-8,
// a replacement character, or UTF-8 read as Latin-1 and encoded again ("SchÃ¶nheim" for
// "Schönheim"), whose marks are a letter from U+00C2 to U+00DF followed by a character from
// U+0080 to U+00BF.
std::string Mojibake(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return "bytes that are not UTF-8";
    if (text.contains(QChar::ReplacementCharacter))
        return "a replacement character";
    static const QRegularExpression doubled(QStringLiteral("[\\x{C2}-\\x{DF}][\\x{80}-\\x{BF}]"));
    if (const QRegularExpressionMatch match = doubled.match(text); match.hasMatch())
        return "'" + text.mid(std::max<qsizetype>(0, match.capturedStart() - 10), 30).toStdString()
            + "'";
    return {};
}

TEST(CliHelp, EveryHelpAndUsageTextIsUtf8)
{
    // Every help, and a usage error of each kind, of the companion and of the program.
    std::vector<std::pair<QString, QStringList>> runs {
        { TG_CLI_PATH, {} },
        { TG_CLI_PATH, { "--help" } },
        { TG_CLI_PATH, { "--version" } },
        { TG_CLI_PATH, { "bogus" } },
        { TG_CLI_PATH, { "history" } },
        { TG_CLI_PATH, { "history", "--help" } },
        { TG_CLI_PATH, { "history", "bogus" } },
        // A word of the user's is said back as it was given.
        { TG_CLI_PATH, { "analyze", "fréquence" } },
        { TG_CLI_PATH, { "analyze", "frequency", "--span", "fünf" } },
        { TG_PROGRAM_PATH, { "--help" } },
        { TG_PROGRAM_PATH, { "--version" } },
        { TG_PROGRAM_PATH, { "--bogus" } },
        { TG_PROGRAM_PATH, { "--größe" } },
        { TG_PROGRAM_PATH, { "a.csv", "b.csv" } },
    };
    for (const QString& command : commands) {
        const QStringList words = command.split(' ');
        runs.push_back({ TG_CLI_PATH, words + QStringList { "--help" } });
        runs.push_back({ TG_CLI_PATH, words });
        runs.push_back({ TG_CLI_PATH, words + QStringList { "--bogus" } });
    }
    // The texts that hold letters outside ASCII, as they must read.
    const std::map<QString, QStringList> letters {
        { "analyze --help", { "Schönheim" } },
        { "history merge --help", { "1. März 1997", "sábado, 1 de marzo de 1997" } },
        { "analyze fréquence", { "unknown view 'fréquence'" } },
    };
    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    for (const char* locale : { "C", "C.UTF-8" }) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome.path());
        environment.insert("LANG", locale);
        environment.insert("LC_ALL", locale);
        // The program's --help and usage errors need no display.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        for (const auto& [program, arguments] : runs) {
            const QString line = arguments.join(' ');
            SCOPED_TRACE(std::string(locale) + ": " + QFileInfo(program).fileName().toStdString()
                + ' ' + line.toStdString());
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            ASSERT_TRUE(process.waitForFinished(30000));
            const QByteArray out = process.readAllStandardOutput();
            const QByteArray err = process.readAllStandardError();
            EXPECT_FALSE(out.isEmpty() && err.isEmpty());
            EXPECT_EQ(Mojibake(out), "");
            EXPECT_EQ(Mojibake(err), "");
            if (program == TG_CLI_PATH && letters.count(line)) {
                for (const QString& text : letters.at(line))
                    EXPECT_TRUE(QString::fromUtf8(out + err).contains(text)) << text.toStdString();
            }
        }
    }
}

TEST(CliHelp, ManPageNamesEveryViewAndOption)
{
    const QString man = ReadText(TG_MAN_PAGE);
    Names helpOptions;
    for (const QString& command : commands) {
        const Names options = Options(Section(Help(command), "Options:"));
        helpOptions.insert(options.begin(), options.end());
    }
    const Names manOptions = Options(man);
    for (const std::string& option : helpOptions)
        EXPECT_TRUE(manOptions.count(option)) << option;

    // In VIEWS, each view's entry ends with "Options:" and the options it takes.
    const qsizetype viewsBegin = man.indexOf("\n.SH VIEWS\n");
    const QString viewSection
        = man.mid(viewsBegin, man.indexOf("\n.SH ", viewsBegin + 1) - viewsBegin);
    for (const auto& [view, options] : ViewOptionTable()) {
        SCOPED_TRACE(view);
        const qsizetype entry = viewSection.indexOf("\n.B " + QString::fromStdString(view) + '\n');
        ASSERT_GE(entry, 0);
        const qsizetype end = viewSection.indexOf("\n.TP", entry);
        EXPECT_EQ(Options(viewSection.mid(entry, end < 0 ? -1 : end - entry)), options);
    }
}

// What the completion offers after `words`, the last of them the word being completed.
Names Completions(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words)
        quoted << "'" + word + "'";
    const Outcome outcome = Run("/bin/bash",
        { "-c",
            QStringLiteral("source \"$0\"; COMP_WORDS=(%1); COMP_CWORD=%2; _tallgrass_cli; "
                           "printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(quoted.join(' '))
                .arg(words.size() - 1),
            TG_COMPLETION });
    EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
    Names names;
    for (const QString& line : outcome.out.split('\n', Qt::SkipEmptyParts))
        names.insert(line.toStdString());
    return names;
}

TEST(CliHelp, CompletionOffersEveryViewAndItsOptions)
{
    EXPECT_EQ(Completions({ "tallgrass-cli", "render", "" }), ViewNames());
    Names analyzed = ViewNames();
    analyzed.insert({ "ticket", "backtest", "fairness", "pairs", "wheel" });
    EXPECT_EQ(Completions({ "tallgrass-cli", "analyze", "" }), analyzed);
    for (auto [view, options] : ViewOptionTable()) {
        SCOPED_TRACE(view);
        options.insert({ "--history", "--builtin", "--help" });
        const QString name = QString::fromStdString(view);
        Names analyzeOptions = options;
        analyzeOptions.insert("--format");
        EXPECT_EQ(Completions({ "tallgrass-cli", "analyze", name, "--" }), analyzeOptions);
        options.insert({ "--out", "--window" });
        EXPECT_EQ(Completions({ "tallgrass-cli", "render", name, "--" }), options);
    }
    EXPECT_EQ(Completions({ "tallgrass-cli", "analyze", "ticket", "--" }),
        (Names { "--history", "--builtin", "--help", "--numbers", "--format" }));
    EXPECT_EQ(Completions({ "tallgrass-cli", "analyze", "backtest", "--format", "" }),
        (Names { "json", "csv" }));
    EXPECT_EQ(Completions({ "tallgrass-cli", "analyze", "pairs", "--" }),
        (Names { "--history", "--builtin", "--help", "--span", "--size", "--format" }));
    EXPECT_EQ(
        Completions({ "tallgrass-cli", "analyze", "pairs", "--size", "" }), (Names { "2", "3" }));
    EXPECT_TRUE(Completions({ "tallgrass-cli", "analyze", "pairs", "--span", "" }).count("all"));
    EXPECT_EQ(Completions({ "tallgrass-cli", "analyze", "wheel", "--" }),
        (Names { "--history", "--builtin", "--help", "--pool", "--guarantee", "--seconds", "--seed",
            "--check", "--against-history", "--format" }));
    EXPECT_TRUE(
        Completions({ "tallgrass-cli", "analyze", "wheel", "--guarantee", "" }).count("3-if-4"));
    EXPECT_EQ(Completions({ "tallgrass-cli", "history", "export", "--" }),
        Options(Section(Help("history export"), "Options:")));
    EXPECT_EQ(Completions({ "tallgrass-cli", "history", "merge", "--" }),
        Options(Section(Help("history merge"), "Options:")));
    for (const char* command : { "update", "versions", "undo" }) {
        EXPECT_EQ(Completions({ "tallgrass-cli", "history", command, "--" }),
            Options(Section(Help(QStringLiteral("history ") + command), "Options:")));
    }
}

} // namespace

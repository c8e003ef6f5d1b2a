// The program's command line, read in process, and the program binary's command line and its
// start without a display, run as a user runs it.
#include "program_options.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using Action = ProgramArguments::Action;

TEST(ProgramArguments, ReadsAFileHelpVersionAndUsageErrors)
{
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        const char* fileOrError; // the FILE for Start, the usage error for UsageError
    };
    const Case cases[] = {
        { {}, Action::Start, "" },
        { { "results.csv" }, Action::Start, "results.csv" },
        { { "/home/me/Downloads/Past Results (2).xlsx" }, Action::Start,
            "/home/me/Downloads/Past Results (2).xlsx" },
        { { "résultats.csv" }, Action::Start, "résultats.csv" },
        // After --, a FILE may begin with a dash, and is still a FILE named like an option.
        { { "--", "-results.csv" }, Action::Start, "-results.csv" },
        { { "--", "--help" }, Action::Start, "--help" },
        { { "--" }, Action::Start, "" },
        { { "--help" }, Action::PrintHelp, "" },
        { { "-h" }, Action::PrintHelp, "" },
        { { "--version" }, Action::PrintVersion, "" },
        { { "a.csv", "b.csv" }, Action::UsageError, "one FILE at most, not 'a.csv' and 'b.csv'" },
        { { "--", "a.csv", "b.csv" }, Action::UsageError,
            "one FILE at most, not 'a.csv' and 'b.csv'" },
        { { "" }, Action::UsageError, "FILE must not be empty" },
        { { "--bogus" }, Action::UsageError, "unknown option '--bogus'" },
        { { "results.csv", "--bogus" }, Action::UsageError, "unknown option '--bogus'" },
        { { "-" }, Action::UsageError, "unknown option '-'" },
        // Qt's own options are not the program's.
        { { "-platform", "offscreen" }, Action::UsageError, "unknown option '-platform'" },
        { { "-style=fusion" }, Action::UsageError, "unknown option '-style=fusion'" },
        // --help and --version stand alone.
        { { "--help", "results.csv" }, Action::UsageError,
            "--help stands alone, not with 'results.csv'" },
        { { "results.csv", "--version" }, Action::UsageError,
            "--version stands alone, not with 'results.csv'" },
        { { "--version", "--help" }, Action::UsageError,
            "--version stands alone, not with '--help'" },
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string_view word : c.arguments)
            line += "[" + std::string(word) + "]";
        SCOPED_TRACE(line);
        const ProgramArguments parsed = ParseProgramArguments(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(c.action == Action::UsageError ? parsed.usageError : parsed.file, c.fileOrError);
        EXPECT_EQ(c.action == Action::UsageError ? parsed.file : parsed.usageError, "");
    }
}

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program; with `outputFile`, its stdout goes there instead of to the test.
ProgramRun RunProgram(const QStringList& arguments, const QProcessEnvironment& environment,
    const QString& outputFile = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(QStringLiteral(TG_PROGRAM_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

// The test's environment (its temporary XDG_DATA_HOME included) without any display.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    return environment;
}

TEST(ProgramArguments, HelpAndVersionPrintAndEndWithoutADisplay)
{
    const ProgramRun help = RunProgram({ QStringLiteral("--help") }, WithoutDisplay());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith(
        QLatin1String("Usage: tallgrass [FILE]\n       tallgrass --help | --version\n")));
    EXPECT_TRUE(help.out.contains(QLatin1String("--version")));
    EXPECT_EQ(help.err, "");

    const ProgramRun version = RunProgram({ QStringLiteral("--version") }, WithoutDisplay());
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QLatin1String("tallgrass 0.")));
    EXPECT_TRUE(version.out.contains(QLatin1String("MIT licence")));
    EXPECT_EQ(version.err, "");
}

TEST(ProgramArguments, HelpAndVersionThatCannotBeWrittenSayWhy)
{
    for (const char* argument : { "--help", "--version" }) {
        SCOPED_TRACE(argument);
        const ProgramRun run = RunProgram(
            { QString::fromLatin1(argument) }, WithoutDisplay(), QStringLiteral("/dev/full"));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String("No space left on device")))
            << run.err.toStdString();
    }
}

TEST(ProgramArguments, AnythingElseIsAUsageError)
{
    // Qt's own options too: the program takes only its own.
    struct Case {
        QStringList arguments;
        const char* wrong; // the word the message names
    };
    const Case cases[] = {
        { { "--bogus" }, "--bogus" },
        { { "-platform" }, "-platform" },
        { { "a.csv", "b.csv" }, "b.csv" },
        { { "-h2" }, "-h2" },
        // --help and --version stand alone.
        { { "--version", "extra" }, "extra" },
        { { "--help", "--bogus" }, "--bogus" },
        { { "--bogus", "--help" }, "--bogus" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramRun run = RunProgram(c.arguments, WithoutDisplay());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.wrong)));
        EXPECT_TRUE(run.err.contains(QLatin1String("Usage: tallgrass")));
    }
}

TEST(ProgramArguments, WithoutADisplayItSaysSoInOneLine)
{
    QProcessEnvironment unreachable = WithoutDisplay();
    // No X server listens on this display.
    unreachable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":9731"));
    QProcessEnvironment xcbAlone = WithoutDisplay();
    xcbAlone.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QProcessEnvironment& environment : { WithoutDisplay(), unreachable, xcbAlone }) {
        const ProgramRun run = RunProgram({}, environment);
        SCOPED_TRACE(run.err.toStdString());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1);
        EXPECT_TRUE(run.err.contains(QLatin1String("xvfb-run")));
        EXPECT_TRUE(run.err.contains(QLatin1String("QT_QPA_PLATFORM=offscreen")));
    }
    // A FILE is no usage error, and changes nothing of that.
    const ProgramRun withFile = RunProgram({ QStringLiteral("results.csv") }, WithoutDisplay());
    EXPECT_EQ(withFile.status, 1);
    EXPECT_EQ(withFile.err, RunProgram({}, WithoutDisplay()).err);
}

} // namespace

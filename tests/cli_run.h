#pragma once

// A program, tallgrass-cli above all, run as a separate process by a test.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `arguments` and waits up to 30 s for it. It gets XDG_DATA_HOME =
// `dataHome` when that is given, else it inherits the test's temporary one, and runs in
// `folder` when given.
inline CliRun RunProgram(const QString& program, const QStringList& arguments,
    const QString& dataHome = {}, const QString& folder = {})
{
    QProcess process;
    if (!dataHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        process.setProcessEnvironment(environment);
    }
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    return { process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError() };
}

#ifdef TG_CLI_PATH
// Runs tallgrass-cli the same way.
inline CliRun RunCli(
    const QStringList& arguments, const QString& dataHome = {}, const QString& folder = {})
{
    return RunProgram(QStringLiteral(TG_CLI_PATH), arguments, dataHome, folder);
}

// Expects `tallgrass-cli analyze ARGUMENTS` to be a usage error: status 2, nothing on stdout, and
// on stderr the two lines of one, the reason (holding `named`, when given) and the pointer to the
// help.
inline void ExpectAnalyzeUsageError(const QStringList& arguments, const QString& named = {})
{
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const CliRun run = RunCli(QStringList { "analyze" } + arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count('\n'), 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Try 'tallgrass-cli analyze --help'.")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(named.toUtf8())) << run.err.toStdString();
}
#endif

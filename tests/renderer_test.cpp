// tallgrass-cli hands render to the renderer it finds beside itself, and nowhere else.
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A copy of tallgrass-cli in a folder of its own, with no renderer beside it, and a folder on
// PATH holding a "renderer" that leaves a mark when it runs.
class LoneCompanionTest : public testing::Test {
protected:
    // A failed ASSERT here ends the setup, and GoogleTest then skips the test body, so no test
    // runs against a half-built folder.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("decoy")));
        // QFile::copy creates no folders, so bin has to exist by now. It carries the permissions
        // over, which keeps the copy executable.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TG_CLI_PATH), cli()));
        QFile decoy(folder.filePath(QStringLiteral("decoy/tallgrass-render")));
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
        // $0 is the path the script was started by, so the mark lands beside it as
        // decoy/tallgrass-render.ran, wherever the caller's working directory is.
        decoy.write("#!/bin/sh\ntouch \"$0.ran\"\n");
        decoy.close();
        // Without the execute bit a PATH search would pass the decoy over, and the missing mark
        // would prove nothing.
        decoy.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    QString cli() const { return folder.filePath(QStringLiteral("bin/tallgrass-cli")); }

    CliRun Run(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The decoy folder goes first so that it wins any lookup by name; the inherited entries
        // stay so that the script can still find touch.
        environment.insert(QStringLiteral("PATH"),
            folder.filePath(QStringLiteral("decoy")) + QLatin1Char(':')
                + environment.value(QStringLiteral("PATH")));
        process.setProcessEnvironment(environment);
        process.start(cli(), arguments);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. The wait also
        // fails if the process never started.
        EXPECT_TRUE(process.waitForFinished(30000));
        return { process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError() };
    }

    // Each test has its own fixture object and so its own folder, deleted with its contents when
    // the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(LoneCompanionTest, RenderWithoutTheRendererSaysSoAndRunsNothingElse)
{
    const CliRun run = Run(
        { "render", "main", "--builtin", "--out", folder.filePath(QStringLiteral("main.png")) });
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // Setup never creates libexec, so this path, a sibling of bin, cannot exist.
    const QString expected = folder.filePath(QStringLiteral("libexec/tallgrass/tallgrass-render"));
    EXPECT_TRUE(run.err.startsWith(
        ("tallgrass-cli: cannot start the renderer " + QFileInfo(expected).absoluteFilePath())
            .toUtf8()))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("No such file or directory")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("main.png"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("decoy/tallgrass-render.ran"))));
}

TEST_F(LoneCompanionTest, EveryOtherCommandRunsWithoutIt)
{
    const CliRun analyze = Run({ "analyze", "frequency", "--builtin" });
    EXPECT_EQ(analyze.status, 0) << analyze.err.toStdString();
    EXPECT_TRUE(analyze.out.startsWith("{\"drawCounts\":")) << analyze.out.toStdString();
    const QString exported = folder.filePath(QStringLiteral("draws.csv"));
    const CliRun exportRun = Run({ "history", "export", "--builtin", "--out", exported });
    EXPECT_EQ(exportRun.status, 0) << exportRun.err.toStdString();
    // Reads back the file the export has just written, so it must come after it.
    const CliRun check = Run({ "history", "check", exported });
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
}

} // namespace

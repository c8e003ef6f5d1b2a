// The command-line companion, run as a separate process the way scripts use it.
#include "canvas.h"
#include "draw_history.h"
#include "frequency.h"
#include "history_csv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

class CliTest : public testing::Test {
protected:
    Outcome Run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TG_CLI_PATH), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()) };
    }
    QString WriteFile(const QString& name, const std::string& text)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    QString UserHistoryPath() const
    {
        return dataHome.filePath(QStringLiteral("tallgrass/draws.csv"));
    }

    QTemporaryDir dataHome;
    QTemporaryDir files;
};

// Each usage error exits 2 with its own one-line message and a hint to the command's --help.
TEST_F(CliTest, UsageErrorsExitWithTwoAndAHint)
{
    const QString folder = files.path();
    struct Case {
        QStringList arguments;
        QString message; // the first line begins with it
        QString hint; // the command in "Try 'tallgrass-cli COMMAND --help'."
    };
    const Case cases[] = {
        { {}, "missing command", "" },
        { { "bogus" }, "unknown command 'bogus'", "" },
        { { "history" }, "missing history command (export, check", "history " },
        { { "history", "frobnicate" }, "unknown history command 'frobnicate'", "history " },
        { { "history", "check" }, "missing FILE", "history check " },
        { { "history", "check", "" }, "FILE must not be empty", "history check " },
        { { "render", "frequency" }, "missing --out FILE.png", "render " },
        { { "render", "nosuch", "--out", "x.png" }, "unknown view 'nosuch'", "render " },
        { { "render", "main", "--out", "x.jpg" },
            "--out x.jpg does not end in .png; render writes PNG only", "render " },
        { { "render", "main", "--out", folder }, "--out " + folder + " is a folder", "render " },
        { { "analyze", "main", "--span", "13" }, "--span does not apply to view 'main'",
            "analyze " },
        { { "analyze", "frequency", "--span", "7" },
            "--span must be one of 208, 104, 52, 26, 13, not '7'", "analyze " },
        { { "analyze", "frequency", "--span", "all" },
            "--span must be one of 208, 104, 52, 26, 13, not 'all'", "analyze " },
        { { "analyze", "frequency", "--builtin", "--history", "x.csv" },
            "--history and --builtin exclude each other", "analyze " },
        { { "analyze", "main", "--history", "" }, "--history must name a file, or - for stdin",
            "analyze " },
        { { "history", "export", "--history", "" }, "--history must name a file, or - for stdin",
            "history export " },
        { { "history", "export", "--out", "" }, "--out must name a file, or - for stdout",
            "history export " },
        { { "history", "export", "--out", folder }, "--out " + folder + " is a folder",
            "history export " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        const QStringList lines = outcome.err.split('\n');
        ASSERT_EQ(lines.size(), 3) << outcome.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith("tallgrass-cli: " + c.message))
            << outcome.err.toStdString();
        EXPECT_EQ(lines[1], "Try 'tallgrass-cli " + c.hint + "--help'.");
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
}

TEST_F(CliTest, HelpAndVersion)
{
    EXPECT_EQ(Run({ "--version" }).out, "tallgrass-cli 0.1.0\n");
    for (const QStringList& arguments :
        { QStringList { "--help" }, QStringList { "render", "--help" },
            QStringList { "analyze", "--help" }, QStringList { "history", "export", "--help" },
            QStringList { "history", "check", "--help" },
            QStringList { "history", "import", "--help" } }) {
        const Outcome outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.out.contains("Usage")) << arguments.join(' ').toStdString();
    }
}

TEST_F(CliTest, CheckReportsDrawsOrEveryError)
{
    const std::string good = FormatHistoryCsv(BuiltInHistory());
    const QString goodPath = WriteFile("good.csv", good);
    Outcome outcome = Run({ "history", "check", goodPath });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, goodPath + ": 371 draws, 1993-04-17 to 1997-02-26\n");

    std::string bad = good;
    bad.replace(bad.find("1,1993-04-17,5,7,24,27,35"), 25, "1,1993-04-17,5,7,24,27,36");
    const QString badPath = WriteFile("bad.csv", bad);
    outcome = Run({ "history", "check", badPath });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.err.startsWith(badPath + ":2: ")) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.isEmpty());
}

TEST_F(CliTest, ExportImportRoundTripKeepsABackup)
{
    // Export of the built-in history, then an import of a changed one over it.
    const QString exported = files.filePath("exported.csv");
    ASSERT_EQ(Run({ "history", "export", "--builtin", "--out", exported }).status, 0);
    ASSERT_EQ(Run({ "history", "import", exported }).status, 0);
    EXPECT_TRUE(QFile::exists(UserHistoryPath()));

    std::vector<Draw> archive = BuiltInHistory().Archive();
    archive.push_back(Draw { { 1, 2, 3, 4, 5 } });
    const QString longer
        = WriteFile("longer.csv", FormatHistoryCsv(*DrawHistory::FromArchive(archive)));
    const Outcome imported = Run({ "history", "import", longer });
    EXPECT_EQ(imported.status, 0);
    EXPECT_TRUE(imported.out.contains(".bak"));
    EXPECT_TRUE(QFile::exists(UserHistoryPath() + ".bak"));

    // The default history is now the user's file.
    const QJsonObject main
        = QJsonDocument::fromJson(Run({ "analyze", "main" }).out.toUtf8()).object();
    EXPECT_EQ(main["totalDraws"].toInt(), 372);
    EXPECT_EQ(Run({ "history", "export" }).out.toStdString(),
        FormatHistoryCsv(*DrawHistory::FromArchive(archive)));

    // An invalid file changes nothing.
    const QString invalid = WriteFile("invalid.csv", "draw,date\n");
    EXPECT_EQ(Run({ "history", "import", invalid }).status, 1);
    EXPECT_EQ(Run({ "history", "export" }).out.toStdString(),
        FormatHistoryCsv(*DrawHistory::FromArchive(archive)));
}

TEST_F(CliTest, AnalyzePrintsTheComputation)
{
    const QJsonObject frequency = QJsonDocument::fromJson(
        Run({ "analyze", "frequency", "--builtin", "--span", "104" }).out.toUtf8())
                                      .object();
    const FrequencyResult expected = AnalyzeFrequency(BuiltInHistory(), 2);
    EXPECT_EQ(frequency["drawsToTest"].toInt(), 2);
    EXPECT_EQ(frequency["leastCount"].toInt(), expected.leastCount);
    EXPECT_EQ(frequency["greatestCount"].toInt(), expected.greatestCount);
    EXPECT_EQ(frequency["pixelsPerDraw"].toInt(), expected.pixelsPerDraw);
    EXPECT_EQ(frequency["labelStep"].toInt(), expected.labelStep);
    const QJsonArray counts = frequency["drawCounts"].toArray();
    ASSERT_EQ(counts.size(), 35);
    for (int number = 1; number <= 35; ++number)
        EXPECT_EQ(counts[number - 1].toInt(), expected.drawCounts[number]);

    const QJsonObject main
        = QJsonDocument::fromJson(Run({ "analyze", "main" }).out.toUtf8()).object();
    EXPECT_EQ(main["totalDraws"].toInt(), 371);
    EXPECT_EQ(main["ringPosition"].toInt(), 163);
    EXPECT_EQ(main["ringCycles"].toInt(), 1);
}

TEST_F(CliTest, RenderWritesTheCanvasOrTheWholeWindow)
{
    const QString canvasPath = files.filePath("frequency.png");
    ASSERT_EQ(Run({ "render", "frequency", "--span", "52", "--out", canvasPath }).status, 0);
    const QImage rendered = QImage(canvasPath).convertToFormat(QImage::Format_RGB32);
    QImage expected(clientWidth, clientHeight, QImage::Format_RGB32);
    expected.fill(ToQRgb(LightGray));
    Canvas canvas(expected);
    PaintFrequency(canvas, AnalyzeFrequency(BuiltInHistory(), 3));
    EXPECT_EQ(rendered, expected);

    const QString windowPath = files.filePath("main-window.png");
    ASSERT_EQ(Run({ "render", "main", "--window", "--out", windowPath }).status, 0);
    const QImage window(windowPath);
    EXPECT_EQ(window.width(), clientWidth);
    EXPECT_GT(window.height(), clientHeight); // the menu bar stands above the client area

    EXPECT_EQ(Run({ "render", "main", "--out", files.filePath("no/such/folder/x.png") }).status, 1);
}

} // namespace

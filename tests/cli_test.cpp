// The command-line companion, run as a separate process the way scripts use it.
#include "canvas.h"
#include "cli_run.h"
#include "draw_calendar.h"
#include "draw_history.h"
#include "frequency.h"
#include "history_csv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct Ran {
    int status = -1;
    QString out;
    QString err;
};

class CliTest : public testing::Test {
protected:
    Ran Run(const QStringList& arguments)
    {
        const CliRun run = RunCli(arguments, dataHome.path());
        return { run.status, QString::fromUtf8(run.out), QString::fromUtf8(run.err) };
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
        { { "analyze", "skip-table", "--span", "0" },
            "--span must be one of 208, 104, 52, 26, 13, all, not '0'", "analyze " },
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
        // Each check of an option's value ends the command where it is made.
        { { "analyze", "frequency", "--bogus" }, "Unknown option 'bogus'.", "analyze " },
        { { "analyze", "regression", "--number", "0" },
            "--number must be a whole number from 1 to 35, not '0'", "analyze " },
        { { "analyze", "entry", "--slot", "210" },
            "--slot must be a whole number from 1 to 209, not '210'", "analyze " },
        { { "analyze", "random", "--numbers", "1,2,3,4" },
            "--numbers takes five numbers A,B,C,D,E, not '1,2,3,4'", "analyze " },
        { { "analyze", "random", "--numbers", "1,2,3,4,4" },
            "--numbers must be five distinct numbers; 4 repeats", "analyze " },
        { { "analyze", "entry", "--click", "95" }, "--click takes X,Y, not '95'", "analyze " },
        { { "analyze", "entry", "--click", "640,1" },
            "the click's X must be a whole number from 0 to 639, not '640'", "analyze " },
        { { "analyze", "pairs", "--size", "4" },
            "--size must be 2 (pairs) or 3 (triplets), not '4'", "analyze " },
        { { "analyze", "frequency", "--pool", "1,2,3,4,5,6" },
            "--pool does not apply to view 'frequency'", "analyze " },
        { { "analyze", "ticket", "--builtin" }, "ticket needs --numbers A,B,C,D,E", "analyze " },
        { { "analyze", "wheel", "--pool", "1,2,3" },
            "--pool takes 6 to 35 numbers A,B,C,..., not '1,2,3'", "analyze " },
        // Known only once the history is read: nothing is rendered.
        { { "render", "chart-date", "--builtin", "--draw", "9999", "--out", folder + "/x.png" },
            "--draw must be from 1 to 371, the draws of this history, not 9999", "render " },
        { { "history", "export", "--builtin", "extra" }, "unexpected argument 'extra'",
            "history export " },
        { { "history", "check", "a", "b" }, "unexpected argument 'b'", "history check " },
        { { "history", "merge", "x", "--history", "y" },
            "--history does not apply to history merge", "history merge " },
        { { "history", "merge", "x", "--day-first", "--month-first" },
            "--day-first and --month-first cannot both be given", "history merge " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Ran outcome = Run(c.arguments);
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
    EXPECT_EQ(Run({ "--version" }).out,
        "tallgrass-cli 0.1.0\nReleased under the MIT licence; see tallgrass-cli(1).\n");
    for (const QStringList& arguments :
        { QStringList { "--help" }, QStringList { "render", "--help" },
            QStringList { "analyze", "--help" }, QStringList { "history", "export", "--help" },
            QStringList { "history", "check", "--help" },
            QStringList { "history", "import", "--help" } }) {
        const Ran outcome = Run(arguments);
        EXPECT_EQ(outcome.status, 0) << arguments.join(' ').toStdString();
        EXPECT_TRUE(outcome.out.contains("Usage")) << arguments.join(' ').toStdString();
    }
}

TEST_F(CliTest, CheckReportsDrawsOrEveryError)
{
    const std::string good = FormatHistoryCsv(BuiltInHistory());
    const QString goodPath = WriteFile("good.csv", good);
    Ran outcome = Run({ "history", "check", goodPath });
    EXPECT_EQ(outcome.status, 0);
    // The first line as scripts read it; the second counts the draws held since, as of today.
    const QStringList lines = outcome.out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], goodPath + ": 371 draws, 1993-04-17 to 1997-02-26");
    EXPECT_TRUE(
        lines[1].startsWith("The history ends with draw 371, Wednesday, February 26, 1997; "))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" draws have been held since by the schedule."));
    EXPECT_EQ(lines[2], "");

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
    const Ran imported = Run({ "history", "import", longer });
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

// The draws a script means beside the program's 0-based indices and span rows: each case names
// the fields it expects (null for none), and every NAMENumber/NAMEDate pair must agree with the
// index field NAME and the draw schedule.
TEST_F(CliTest, AnalyzeGivesDrawNumbersDatesAndSpanLengths)
{
    // 700 draws, so that the trend graph's 600 draws end before the newest one.
    std::vector<Draw> archive = BuiltInHistory().Archive();
    for (int draw = 371; draw < 700; ++draw)
        archive.push_back(archive[static_cast<std::size_t>(draw % 371)]);
    const QString longer
        = WriteFile("longer.csv", FormatHistoryCsv(*DrawHistory::FromArchive(archive)));

    struct Case {
        QStringList arguments;
        std::map<std::string, QJsonValue> expected;
    };
    const Case cases[] = {
        { { "frequency", "--span", "208" }, { { "drawsToTest", 1 }, { "spanDraws", 208 } } },
        { { "frequency", "--span", "13" }, { { "drawsToTest", 5 }, { "spanDraws", 13 } } },
        { { "conjunction", "--span", "104" }, { { "spanDraws", 104 } } },
        { { "skip-table", "--span", "26" }, { { "spanDraws", 26 } } },
        { { "skip-table", "--span", "all" }, { { "drawsToTest", 6 }, { "spanDraws", 371 } } },
        { { "chart-date" }, // the newest draw
            { { "selectedDraw", 370 }, { "selectedDrawNumber", 371 },
                { "selectedDrawDate", "1997-02-26" } } },
        { { "graph-date" }, // the first draw
            { { "selectedDraw", 0 }, { "selectedDrawNumber", 1 },
                { "selectedDrawDate", "1993-04-17" } } },
        { { "chart-date", "--draw", "35" }, // the first Wednesday draw
            { { "selectedDrawNumber", 35 }, { "selectedDrawDate", "1993-12-08" } } },
        { { "frequency-chart", "--draw", "34" }, // the last Saturday-only week
            { { "selectedDraw", 33 }, { "selectedDrawNumber", 34 },
                { "selectedDrawDate", "1993-12-04" } } },
        { { "trend-graph", "--draw", "100" },
            { { "selectedDrawNumber", 100 }, { "selectedDrawDate", "1994-07-23" },
                { "endDraw", 370 }, { "endDrawNumber", 371 }, { "endDrawDate", "1997-02-26" } } },
        { { "trend-graph", "--history", longer },
            { { "selectedDrawNumber", 1 }, { "endDraw", 599 }, { "endDrawNumber", 600 } } },
        { { "entry-date", "--slot", "1" },
            { { "entryDrawNumber", 164 }, { "entryDrawDate", "1995-03-04" },
                { "selectedDrawNumber", 164 } } },
        { { "entry-date", "--slot", "209" }, // the calendar shows the next draw's date
            { { "entryDrawNumber", QJsonValue() }, { "entryDrawDate", QJsonValue() },
                { "selectedDraw", 371 }, { "selectedDrawNumber", 372 },
                { "selectedDrawDate", "1997-03-01" } } },
        { { "entry", "--slot", "208" },
            { { "entryDrawNumber", 371 }, { "entryDrawDate", "1997-02-26" } } },
        { { "entry", "--slot", "209" },
            { { "entryDrawNumber", QJsonValue() }, { "entryDrawDate", QJsonValue() } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QStringList arguments = QStringList { "analyze" } + c.arguments;
        if (!arguments.contains("--history"))
            arguments << "--builtin";
        const Ran outcome = Run(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err.toStdString();
        const QJsonObject object = QJsonDocument::fromJson(outcome.out.toUtf8()).object();
        for (const auto& [field, value] : c.expected) {
            ASSERT_TRUE(object.contains(QString::fromStdString(field))) << field;
            EXPECT_EQ(object[QString::fromStdString(field)], value) << field;
        }
        for (const QString name : { "selectedDraw", "endDraw" }) {
            if (!object.contains(name))
                continue;
            const int index = object[name].toInt();
            EXPECT_EQ(object[name + "Number"].toInt(), index + 1) << name.toStdString();
            EXPECT_EQ(object[name + "Date"].toString().toStdString(), IsoDrawDate(index))
                << name.toStdString();
        }
    }
}

TEST_F(CliTest, AnalyzePatternsGivesTheStripItDraws)
{
    const DrawHistory history = BuiltInHistory();
    const QJsonObject patterns = QJsonDocument::fromJson(
        Run({ "analyze", "patterns", "--builtin", "--number", "7" }).out.toUtf8())
                                     .object();
    EXPECT_EQ(patterns["testedNumber"].toInt(), 7);
    const QJsonArray strip = patterns["strip"].toArray();
    ASSERT_EQ(strip.size(), 208);
    int marked = 0;
    for (int record = 1; record <= 208; ++record) {
        SCOPED_TRACE(record);
        const QJsonObject draw = strip[record - 1].toObject();
        const int index = history.totalDraws() - 209 + record; // oldest first
        EXPECT_EQ(draw["draw"].toInt(), index + 1);
        EXPECT_EQ(draw["date"].toString().toStdString(), IsoDrawDate(index));
        const QJsonArray numbers = draw["numbers"].toArray();
        ASSERT_EQ(numbers.size(), 5);
        bool hasSeven = false;
        for (int place = 0; place < 5; ++place) {
            EXPECT_EQ(numbers[place].toInt(), history.RecentDraw(record).numbers[place]);
            hasSeven = hasSeven || numbers[place].toInt() == 7;
        }
        EXPECT_EQ(draw["hasTestedNumber"].toBool(), hasSeven);
        marked += draw["hasTestedNumber"].toBool() ? 1 : 0;
    }
    // As often as the frequency view counts 7 over the same 208 draws.
    EXPECT_EQ(marked, AnalyzeFrequency(history, 1).drawCounts[7]);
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

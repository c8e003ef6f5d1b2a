// A history that begins later than the game's first draw: the views compute over the draws held,
// exactly as over the same draws from draw 1, and only the draw numbers and dates they name move.
#include "cli_run.h"
#include "draw_calendar.h"
#include "draw_history.h"
#include "history_csv.h"
#include "test_files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// The built-in draws, held as if the history began with draw 3,400 (a Saturday, like draw 1).
constexpr int lateFirstIndex = 3399;

DrawHistory LateHistory()
{
    const DrawHistory builtIn = BuiltInHistory();
    return *DrawHistory::FromArchive(builtIn.Archive(), lateFirstIndex);
}

QJsonObject Analyze(const QStringList& arguments)
{
    const CliRun run = RunCli(QStringList { "analyze" } + arguments);
    EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString() << ": " << run.err.toStdString();
    return QJsonDocument::fromJson(run.out).object();
}

TEST(LateHistory, FileRoundTripKeepsTheFirstDrawNumberAndRefusesAWrongDate)
{
    const DrawHistory late = LateHistory();
    const std::string text = FormatHistoryCsv(late);
    EXPECT_TRUE(text.starts_with(
        std::string(historyHeader) + "\n3400," + IsoDrawDate(lateFirstIndex) + ","));
    const HistoryParseResult read = ParseHistoryCsv(text);
    ASSERT_TRUE(read.history) << read.errors.front().message;
    EXPECT_EQ(*read.history, late);
    EXPECT_EQ(read.history->DrawNumber(370), 3770);

    // The first line names the draw; its date must be that draw's, and the draws follow it.
    std::string wrongDate = text;
    wrongDate.replace(wrongDate.find(IsoDrawDate(lateFirstIndex)), 10, IsoDrawDate(0));
    const HistoryParseResult refused = ParseHistoryCsv(wrongDate);
    ASSERT_FALSE(refused.history);
    EXPECT_EQ(refused.errors.front().line, 2);
    std::string outOfSequence = text;
    outOfSequence.replace(outOfSequence.find("\n3401,"), 6, "\n3402,");
    EXPECT_EQ(ParseHistoryCsv(outOfSequence).errors.front().line, 3);
}

// Every view through the companion: the late history gives the built-in history's figures, and
// its draw numbers and dates are the built-in ones moved by 3,399 draws of the schedule.
TEST(LateHistory, EveryViewComputesOverTheDrawsHeld)
{
    QTemporaryDir folder;
    const QString latePath = folder.filePath(QStringLiteral("late.csv"));
    WriteBytes(latePath, QByteArray::fromStdString(FormatHistoryCsv(LateHistory())));

    const QStringList views[] = {
        { "main" },
        { "frequency", "--span", "52" },
        { "regression", "--number", "7" },
        { "conjunction", "--number", "7" },
        { "overdue" },
        { "patterns", "--number", "7" },
        { "skip-table", "--number", "7", "--span", "all" },
        { "random", "--numbers", "1,2,3,4,5" },
        { "chart-date" },
        { "chart-date", "--draw", "{first}" },
        { "graph-date" },
        { "entry-date", "--slot", "209" },
        { "entry-date", "--slot", "1" },
        { "frequency-chart", "--draw", "{first+100}" },
        { "trend-graph", "--number", "7", "--draw", "{first+50}" },
        { "entry", "--slot", "17" },
    };
    // Fields that name a draw by the game's number, fields that date one, and the calendar's
    // texts, which follow the date.
    const std::set<QString> numberFields { "selectedDrawNumber", "endDrawNumber",
        "entryDrawNumber" };
    const std::set<QString> dateFields { "selectedDrawDate", "endDrawDate", "entryDrawDate" };
    const std::set<QString> calendarFields { "weekday", "year", "month", "day", "selectedDateText",
        "pageCaption", "spanCaption", "monthTitle", "firstWeekday", "monthLength", "cells",
        "endDateText" };

    for (const QStringList& view : views) {
        SCOPED_TRACE(view.join(' ').toStdString());
        QStringList builtInArguments = view;
        QStringList lateArguments = view;
        for (int place = 0; place < view.size(); ++place) {
            if (view[place] == "{first}") {
                builtInArguments[place] = "1";
                lateArguments[place] = "3400";
            } else if (view[place].startsWith("{first+")) {
                const int offset = view[place].mid(7).chopped(1).toInt();
                builtInArguments[place] = QString::number(1 + offset);
                lateArguments[place] = QString::number(3400 + offset);
            }
        }
        const QJsonObject builtIn = Analyze(builtInArguments << "--builtin");
        const QJsonObject late = Analyze(lateArguments << "--history" << latePath);
        ASSERT_EQ(builtIn.keys(), late.keys());
        for (const QString& key : builtIn.keys()) {
            SCOPED_TRACE(key.toStdString());
            if (builtIn[key].isNull()) {
                EXPECT_TRUE(late[key].isNull()); // the next draw, not drawn yet
            } else if (numberFields.contains(key)) {
                EXPECT_EQ(late[key].toInt(), builtIn[key].toInt() + lateFirstIndex);
            } else if (dateFields.contains(key)) {
                const int index = late["selectedDraw"].toInt(-1);
                if (key == "selectedDrawDate") {
                    EXPECT_EQ(
                        late[key].toString().toStdString(), IsoDrawDate(lateFirstIndex + index));
                }
                EXPECT_NE(late[key], builtIn[key]);
            } else if (calendarFields.contains(key)) {
                if (key == "spanCaption") {
                    EXPECT_EQ(late[key].toString().right(12), builtIn[key].toString().right(12));
                }
            } else if (key == "strip") {
                const QJsonArray builtInStrip = builtIn[key].toArray();
                const QJsonArray lateStrip = late[key].toArray();
                ASSERT_EQ(lateStrip.size(), builtInStrip.size());
                for (qsizetype row = 0; row < lateStrip.size(); ++row) {
                    const QJsonObject a = builtInStrip[row].toObject();
                    const QJsonObject b = lateStrip[row].toObject();
                    EXPECT_EQ(b["draw"].toInt(), a["draw"].toInt() + lateFirstIndex);
                    EXPECT_EQ(
                        b["date"].toString().toStdString(), IsoDrawDate(b["draw"].toInt() - 1));
                    EXPECT_EQ(b["numbers"], a["numbers"]);
                    EXPECT_EQ(b["hasTestedNumber"], a["hasTestedNumber"]);
                }
            } else {
                EXPECT_EQ(late[key], builtIn[key]);
            }
        }
    }
}

TEST(LateHistory, DrawsNotHeldAreRefusedNamingTheDrawsThatAre)
{
    QTemporaryDir folder;
    const QString latePath = folder.filePath(QStringLiteral("late.csv"));
    WriteBytes(latePath, QByteArray::fromStdString(FormatHistoryCsv(LateHistory())));
    for (const char* draw : { "1", "3399", "3771" }) {
        const CliRun run
            = RunCli({ "analyze", "chart-date", "--draw", draw, "--history", latePath });
        EXPECT_EQ(run.status, 2) << draw;
        EXPECT_TRUE(run.err.contains("--draw must be from 3400 to 3770")) << run.err.toStdString();
    }
}

} // namespace

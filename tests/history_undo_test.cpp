// The versions kept before every change of the history, and putting them back: the store's
// keeping and pruning, and tallgrass-cli history versions and history undo run as a script runs
// them, against the test's own XDG_DATA_HOME.
#include "history_versions.h"

#include "cli_run.h"
#include "draw_calendar.h"
#include "fixtures.h"
#include "history_csv.h"
#include "history_lock.h"
#include "history_store.h"
#include "outcome_text.h"
#include "results_file.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

// The built-in history with `count` more draws after it.
DrawHistory BuiltInAnd(int count)
{
    std::vector<Draw> archive = BuiltInHistory().Archive();
    for (int extra = 0; extra < count; ++extra)
        archive.push_back(Draw { { 1, 2, 3, 4, static_cast<std::uint8_t>(5 + extra % 30) } });
    return *DrawHistory::FromArchive(std::move(archive));
}

QByteArray Csv(const DrawHistory& history)
{
    return QByteArray::fromStdString(FormatHistoryCsv(history));
}

class HistoryVersionsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString HistoryPath() const { return m_root.filePath("tallgrass/draws.csv"); }
    QString Versions() const { return m_root.filePath("tallgrass/versions"); }

    QTemporaryDir m_root;
};

TEST_F(HistoryVersionsTest, KeepsTheNewestTwentyAndWhatKilledWritesLeftGoes)
{
    // 22 changes: the first from no file (the built-in history), each adding a draw.
    for (int change = 1; change <= 22; ++change) {
        if (change == 22) {
            // A copy whose note never came and a temporary of a note, as a killed change leaves
            // them, and a file of the user's own.
            WriteBytes(Versions() + "/v0022-20270101-000000.csv", Csv(BuiltInHistory()));
            WriteBytes(Versions() + "/v0022-20270101-000000.txt.tmp-Ab12Cd", "kept: ");
            WriteBytes(Versions() + "/my notes.txt", "mine");
        }
        const Outcome done = ReplaceHistoryUnderLock(
            HistoryPath(), BuiltInAnd(change), QStringLiteral("change %1").arg(change));
        ASSERT_TRUE(done.ok()) << OutcomeText(done).toStdString();
        // Numbered past the leftover, which is no version but holds its number until it goes.
        EXPECT_EQ(done.keptVersion, change == 22 ? 23 : change);
    }

    const std::vector<HistoryVersion> versions = ListHistoryVersions(HistoryPath());
    ASSERT_EQ(versions.size(), 20u);
    // Newest first: the version kept before change k holds the history change k - 1 made.
    for (std::size_t index = 0; index < versions.size(); ++index) {
        const HistoryVersion& version = versions[index];
        const int change = 22 - static_cast<int>(index);
        SCOPED_TRACE(change);
        EXPECT_EQ(version.number, change == 22 ? 23 : change);
        EXPECT_EQ(version.change, QStringLiteral("change %1").arg(change));
        EXPECT_FALSE(version.builtIn);
        EXPECT_TRUE(version.kept.isValid());
        EXPECT_EQ(ReadBytes(version.copyPath), Csv(BuiltInAnd(change - 1)));
        EXPECT_TRUE(
            QFileInfo(version.copyPath)
                .fileName()
                .startsWith(QStringLiteral("v%1-").arg(version.number, 4, 10, QLatin1Char('0'))));
    }
    QStringList entries = Entries(Versions());
    EXPECT_EQ(entries.size(), 2 * 20 + 1);
    EXPECT_TRUE(entries.contains("my notes.txt"));
    for (const QString& name : entries)
        EXPECT_FALSE(
            name.startsWith("v0022-") || name.startsWith("v0001-") || name.startsWith("v0002-"))
            << name.toStdString();
}

TEST_F(HistoryVersionsTest, TheChangesAreNamedForTheUser)
{
    const DrawHistory history = BuiltInHistory();
    EXPECT_EQ(EntryChange(history, 371), "draw 372 entered");
    EXPECT_EQ(EntryChange(history, 370), "draw 371 changed");
    MergePlan plan;
    plan.appended = 5;
    EXPECT_EQ(MergeChange(plan), "5 draws merged");
    plan.appended = 1;
    EXPECT_EQ(MergeChange(plan), "1 draw merged");
    plan.replaced = 2;
    EXPECT_EQ(MergeChange(plan), "1 draw merged, 2 replaced");
    plan.appended = 0;
    EXPECT_EQ(MergeChange(plan), "2 draws replaced");
    EXPECT_EQ(LastDrawText(history), "draw 371, 1997-02-26");

    // A history that begins at draw 3401 names its draws by the game's own count.
    const DrawHistory recent = *DrawHistory::FromArchive(history.Archive(), 3400);
    MergePlan fresh;
    fresh.newHistory = true;
    fresh.merged = recent;
    EXPECT_EQ(MergeChange(fresh), "new history from draw 3401");
    EXPECT_EQ(EntryChange(recent, 371), "draw 3772 entered");
    EXPECT_EQ(
        LastDrawText(recent), "draw 3771, " + QString::fromStdString(IsoDrawDate(3400 + 370)));
}

// The undo puts back the newest version that differs from the history now: one the same (a
// change that failed after its version was kept, the process killed before that was tidied)
// would change nothing.
TEST_F(HistoryVersionsTest, UndoPassesOverAVersionTheSameAsTheHistory)
{
    ASSERT_TRUE(ReplaceHistoryUnderLock(HistoryPath(), BuiltInAnd(1), "first").ok());
    ASSERT_TRUE(ReplaceHistoryUnderLock(HistoryPath(), BuiltInAnd(2), "second").ok());
    WriteBytes(Versions() + "/v0003-20270101-000000.csv", Csv(BuiltInAnd(2)));
    WriteBytes(Versions() + "/v0003-20270101-000000.txt",
        "kept: 2027-01-01T00:00:00Z\nchange: never made\n");
    ASSERT_EQ(ListHistoryVersions(HistoryPath()).size(), 3u);

    const std::optional<VersionToPutBack> undo = VersionToUndo(HistoryPath(), BuiltInAnd(2));
    ASSERT_TRUE(undo.has_value());
    EXPECT_EQ(undo->version.number, 2);
    EXPECT_EQ(undo->version.change, "second");
    EXPECT_EQ(undo->history, BuiltInAnd(1));
    // After a broken file, any good version is one to offer: the newest.
    EXPECT_EQ(LastGoodVersion(HistoryPath())->version.number, 3);
    EXPECT_FALSE(VersionToUndo(QStringLiteral("/nonexistent/draws.csv"), std::nullopt));
}

CliRun Cli(const QStringList& arguments)
{
    return RunCli(QStringList { "history" } + arguments);
}

class HistoryUndoCli : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(Folder()).removeRecursively();
        ASSERT_TRUE(m_files.isValid());
    }
    void TearDown() override { QDir(Folder()).removeRecursively(); }

    static QString Folder() { return QFileInfo(DefaultHistoryPath()).absolutePath(); }
    QString Results(const char* name, const QByteArray& text) const
    {
        const QString path = m_files.filePath(QLatin1String(name));
        WriteBytes(path, text);
        return path;
    }
    static QByteArray History() { return ReadBytes(DefaultHistoryPath()); }

    QTemporaryDir m_files;
};

TEST_F(HistoryUndoCli, UndoesUndoesTheUndoAndPutsBackAnyVersion)
{
    const QByteArray builtIn = Csv(BuiltInHistory());
    const QString twoDraws
        = Results("two.csv", "Date,Numbers\n1997-03-01,5 7 24 27 35\n1997-03-05,1 2 3 4 5\n");
    const QString oneDraw = Results("one.csv", "Date,Numbers\n1997-03-08,6 7 8 9 10\n");
    ASSERT_EQ(Cli({ "merge", twoDraws }).status, 0);
    const QByteArray afterTwo = History();
    ASSERT_EQ(Cli({ "merge", oneDraw }).status, 0);
    const QByteArray afterOne = History();

    CliRun undo = Cli({ "undo" });
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_TRUE(undo.out.startsWith("put back version 2, kept ")) << undo.out.toStdString();
    EXPECT_TRUE(undo.out.contains(" before 1 draw merged: 373 draws, the last draw 373, "
                                  "1997-03-05\nthe history as it was is kept as version 3; "))
        << undo.out.toStdString();
    EXPECT_EQ(History(), afterTwo);
    EXPECT_EQ(ReadBytes(DefaultHistoryPath() + ".bak"), afterOne);

    // The undo was a change too: undone, it brings the merge back.
    undo = Cli({ "undo" });
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_TRUE(undo.out.startsWith("put back version 3, kept ")) << undo.out.toStdString();
    EXPECT_EQ(History(), afterOne);

    // Back to before the first merge: no file then, so the built-in history.
    undo = Cli({ "undo", "--to", "v1" });
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(History(), builtIn);
    const CliRun same = Cli({ "undo", "--to", "1" });
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "version 1 holds the history as it is now; nothing changed\n");

    const CliRun listed = Cli({ "versions" });
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    const QList<QByteArray> lines = listed.out.split('\n');
    ASSERT_EQ(lines.size(), 9) << listed.out.toStdString();
    EXPECT_EQ(lines[0],
        "Versions of " + DefaultHistoryPath().toUtf8() + ", kept in " + Folder().toUtf8()
            + "/versions, newest first:");
    EXPECT_EQ(lines[1],
        "   V  kept                 draws  last draw               the change "
        "that followed");
    // Number, time, draws, last draw, change: newest first.
    const char* const expected[][3] = {
        { "   5  ", "    374  draw 374, 1997-03-08    undo to version 1", nullptr },
        { "   4  ", "    373  draw 373, 1997-03-05    undo", nullptr },
        { "   3  ", "    374  draw 374, 1997-03-08    undo", nullptr },
        { "   2  ", "    373  draw 373, 1997-03-05    1 draw merged", nullptr },
        { "   1  ",
            "    371  draw 371, 1997-02-26    2 draws merged (before it: the built-in "
            "history)",
            nullptr },
    };
    for (int index = 0; index < 5; ++index) {
        const QByteArray& line = lines[2 + index];
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.startsWith(expected[index][0]));
        EXPECT_EQ(line.mid(6 + 19), expected[index][1]);
    }
    EXPECT_EQ(lines[7],
        "tallgrass-cli history undo puts back version 5; history undo --to V "
        "puts back version V.");
}

TEST_F(HistoryUndoCli, MendsABrokenFileAndKeepsItAsAVersion)
{
    ASSERT_EQ(
        Cli({ "merge", Results("one.csv", "Date,Numbers\n1997-03-01,6 7 8 9 10\n") }).status, 0);
    WriteBytes(DefaultHistoryPath(), "draw,date,n1,n2,n3,n4,n5\nbroken\n");
    const CliRun undo = Cli({ "undo" });
    EXPECT_EQ(undo.status, 0) << undo.err.toStdString();
    EXPECT_EQ(History(), Csv(BuiltInHistory()));
    const std::vector<HistoryVersion> versions = ListHistoryVersions(DefaultHistoryPath());
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(ReadBytes(versions[0].copyPath), "draw,date,n1,n2,n3,n4,n5\nbroken\n");
    EXPECT_TRUE(Cli({ "versions" }).out.contains("    -  not a history           undo\n"));
}

TEST_F(HistoryUndoCli, RefusesWithNothingChanged)
{
    const CliRun nothing = Cli({ "undo" });
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err,
        "tallgrass-cli: nothing to undo: no version of the history other than the one in use is "
        "kept in "
            + Folder().toUtf8() + "/versions\n");
    const CliRun none = Cli({ "versions" });
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.out.startsWith("No versions of the history are kept yet")) << none.out.data();

    ASSERT_EQ(
        Cli({ "merge", Results("one.csv", "Date,Numbers\n1997-03-01,6 7 8 9 10\n") }).status, 0);
    const QByteArray merged = History();
    const QStringList entries = Entries(Folder() + "/versions");
    struct Case {
        QStringList arguments;
        int status;
        QByteArray message;
    };
    const Case cases[] = {
        { { "undo", "--to", "99" }, 1,
            "tallgrass-cli: there is no version 99 (tallgrass-cli history versions lists them); "
            "nothing changed\n" },
        { { "undo", "--to", "x" }, 2,
            "tallgrass-cli: --to must be a whole number from 1 to 2147483647, not 'x'\nTry "
            "'tallgrass-cli history undo --help'.\n" },
        { { "undo", "now" }, 2,
            "tallgrass-cli: unexpected argument 'now'\nTry 'tallgrass-cli history undo "
            "--help'.\n" },
        { { "versions", "all" }, 2,
            "tallgrass-cli: unexpected argument 'all'\nTry 'tallgrass-cli history versions "
            "--help'.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(History(), merged);
    }

    // While the analyzer runs it holds the lock, and the undo waits for no one.
    HistoryLock analyzer(DefaultHistoryPath());
    ASSERT_EQ(analyzer.TryLock(), HistoryLock::Result::Acquired);
    const CliRun busy = Cli({ "undo" });
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.err,
        QStringLiteral(
            "tallgrass-cli: the lock %1.lock is held by process %2 (history_undo_tests); "
            "close that program and try again; nothing changed\n")
            .arg(DefaultHistoryPath())
            .arg(::getpid())
            .toUtf8());
    EXPECT_EQ(History(), merged);
    EXPECT_EQ(Entries(Folder() + "/versions"), entries);
}

} // namespace

// tallgrass-cli history merge, run as a script runs it, against the test's own XDG_DATA_HOME.
#include "draw_calendar.h"
#include "history_csv.h"
#include "history_lock.h"
#include "history_store.h"
#include "history_versions.h"
#include "results_file.h"
#include "results_merge.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <random>

#include <unistd.h>

namespace {

// TG_RESULTS_FILES is joined to "/" by the compiler, so it must be defined as a string literal.
// The path is built without looking for the file, which lets a test name one that does not exist,
// as missing.csv does.
QString Fixture(const char* name)
{
    return QStringLiteral(TG_RESULTS_FILES "/") + QLatin1String(name);
}

// A file that cannot be opened reads as "(none)" rather than as empty bytes, so comparing two
// readings tells a file that has vanished from one that was emptied.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// The parent folder is made first because SetUp removes the whole data folder, so historyPath has
// none until something creates it. The result is true only when every byte was accepted, and
// callers assert on it so that a test never goes on with half its input.
bool WriteAll(const QString& path, const std::string& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(text.data(), static_cast<qint64>(text.size()))
        == static_cast<qint64>(text.size());
}

// Prepends the subcommand, so tests pass just the file and options. The run comes back finished,
// with its exit status, stdout and stderr kept apart: 0 is success, 1 a refusal or failure, 2 a
// usage error.
CliRun Merge(QStringList arguments)
{
    return RunCli(QStringList { "history", "merge" } + arguments);
}

// Gives each test an empty data folder, so a test that needs a history file must write or merge
// one itself. The folder is deleted recursively, so DefaultHistoryPath() has to lead into the
// test's own data home and not a user's.
class HistoryMergeCli : public testing::Test {
protected:
    // Removes the folder rather than the history file alone, because the backup and the lock are
    // named after the history and lie beside it. Clearing before as well as after covers an
    // earlier run that stopped before its TearDown.
    void SetUp() override { QDir(QFileInfo(historyPath).absolutePath()).removeRecursively(); }
    void TearDown() override { QDir(QFileInfo(historyPath).absolutePath()).removeRecursively(); }

    const QString historyPath = DefaultHistoryPath();
    // Initialised from historyPath, so it must stay declared after it: members are initialised in
    // the order of their declaration.
    const QString backupPath = historyPath + QStringLiteral(".bak");
};

// The built-in history ends with draw 371 and the fixture holds draws 370 to 374, so two are
// already there and three are new.
TEST_F(HistoryMergeCli, MergesOntoTheBuiltInHistoryThenFindsNothingNew)
{
    // The dry run goes first, while there is no history file, so that the check below can show
    // that it did not create one.
    const CliRun dry = Merge({ Fixture("iso_no_header.csv"), "--dry-run" });
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out,
        "3 new draws would be appended, 1997-03-01 .. 1997-03-08; 2 already there (dry run, "
        "nothing written)\n");
    EXPECT_FALSE(QFileInfo::exists(historyPath));

    // No history file yet: it is made from the built-in history, with no backup.
    const CliRun merged = Merge({ Fixture("iso_no_header.csv") });
    EXPECT_EQ(merged.status, 0) << merged.err.toStdString();
    EXPECT_EQ(merged.out, "3 new draws appended, 1997-03-01 .. 1997-03-08; 2 already there\n");
    EXPECT_FALSE(QFileInfo::exists(backupPath));
    const HistoryReadResult read = ReadHistoryFile(historyPath);
    ASSERT_TRUE(read.history) << read.errorText.toStdString();
    // 371 built-in draws and the 3 appended.
    EXPECT_EQ(read.history->totalDraws(), 374);
    EXPECT_EQ(read.history->RecentDraw(208), (Draw { { 1, 9, 14, 22, 34 } }));

    // The same file again in another shape: nothing new, nothing written.
    const QByteArray before = ReadAll(historyPath);
    const CliRun again = Merge({ Fixture("month_names_text_list.txt"), "--json" });
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    // All five file draws count as same, so both appended dates are null. Draw numbers count from
    // one: the file runs from 370 to 374, and 374 is now also the last draw of the history.
    EXPECT_EQ(again.out,
        "{\"appended\":0,\"same\":5,\"replaced\":0,\"conflicts\":[],\"missing\":[],"
        "\"firstAppended\":null,\"lastAppended\":null,\"passedOver\":[],\"beforeHistory\":0,"
        "\"newHistory\":false,\"fileDraws\":5,\"firstDraw\":370,\"firstDate\":\"1997-02-22\","
        "\"lastDraw\":374,\"lastDate\":\"1997-03-08\",\"historyLastDraw\":374,"
        "\"historyLastDate\":\"1997-03-08\"}\n");
    EXPECT_EQ(ReadAll(historyPath), before);
    // A merge that changes an existing history file leaves a backup, so its absence is a second
    // sign that nothing was written.
    EXPECT_FALSE(QFileInfo::exists(backupPath));
}

TEST_F(HistoryMergeCli, ConflictsRefuseUnlessReplaceTakesTheirs)
{
    // Shared by both answers below: the conflict is reported in the same words whether it causes
    // the refusal or is settled by --replace, with "ours" the numbers held before the merge.
    const std::string conflict = "{\"draw\":371,\"date\":\"1997-02-26\",\"ours\":[8,17,19,28,29],"
                                 "\"theirs\":[8,17,19,28,30]}";
    // With --json a refusal still prints its answer on stdout, with the reason under "refused",
    // and the same reason goes to stderr. The file holds draws 370 to 372: one same, one in
    // conflict and one new. The new one is not appended either, since a refusal applies to the
    // whole file.
    const CliRun refused = Merge({ Fixture("conflict.csv"), "--json" });
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out.toStdString(),
        "{\"appended\":0,\"same\":1,\"replaced\":0,\"conflicts\":[" + conflict
            + "],\"missing\":[],\"firstAppended\":null,\"lastAppended\":null,\"passedOver\":[],"
              "\"beforeHistory\":0,\"newHistory\":false,\"fileDraws\":3,\"firstDraw\":370,"
              "\"firstDate\":\"1997-02-22\",\"lastDraw\":372,\"lastDate\":\"1997-03-01\","
              "\"historyLastDraw\":371,\"historyLastDate\":\"1997-02-26\","
              "\"refused\":\"1 draw in the file differs from the history here; --replace takes "
              "the file's numbers\"}\n");
    EXPECT_EQ(refused.err,
        "tallgrass-cli: merge refused: 1 draw in the file differs from the history here; "
        "--replace takes the file's numbers; nothing changed\n");
    EXPECT_FALSE(QFileInfo::exists(historyPath));

    // --replace with nothing to replace is accepted. The merge after it creates the history file,
    // up to draw 374, so that the replacement below has a previous file to back up.
    ASSERT_EQ(Merge({ Fixture("nothing_new.csv"), "--replace" }).status, 0);
    ASSERT_EQ(Merge({ Fixture("iso_no_header.csv") }).status, 0);
    const QByteArray before = ReadAll(historyPath);
    // Draw 372 was new to the built-in history but is there by now, so this time two draws are the
    // same, one is replaced and none is appended.
    const CliRun replaced = Merge({ Fixture("conflict.csv"), "--replace", "--json" });
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_EQ(replaced.out.toStdString(),
        "{\"appended\":0,\"same\":2,\"replaced\":1,\"conflicts\":[" + conflict
            + "],\"missing\":[],\"firstAppended\":null,\"lastAppended\":null,"
              "\"passedOver\":[],\"beforeHistory\":0,\"newHistory\":false,\"fileDraws\":3,"
              "\"firstDraw\":370,\"firstDate\":\"1997-02-22\",\"lastDraw\":372,"
              "\"lastDate\":\"1997-03-01\",\"historyLastDraw\":374,"
              "\"historyLastDate\":\"1997-03-08\"}\n");
    // The previous file is kept as the backup, as by history import.
    EXPECT_EQ(ReadAll(backupPath), before);
    const HistoryReadResult read = ReadHistoryFile(historyPath);
    ASSERT_TRUE(read.history);
    // The archive is indexed from zero, so draw 371 is at 370.
    EXPECT_EQ(read.history->Archive()[370], (Draw { { 8, 17, 19, 28, 30 } }));
}

// Every refusal says why, exits 1 and leaves the history and its backup as they were.
TEST_F(HistoryMergeCli, RefusalsChangeNothing)
{
    // With no history file, a merge that writes nothing makes nothing: not the built-in
    // history, not even the data folder.
    ASSERT_EQ(Merge({ Fixture("nothing_new.csv") }).status, 0);
    // The status alone is checked here; the table below checks the words for both files. What
    // matters at this point is that no folder appears.
    EXPECT_EQ(Merge({ Fixture("gap.csv") }).status, 1);
    EXPECT_EQ(Merge({ Fixture("missing.csv") }).status, 1);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(historyPath).absolutePath()));
    // From here on there is a history and a backup to protect. The backup's text is not a history
    // at all, so any command that rewrote it would show up in the comparison.
    ASSERT_TRUE(WriteAll(historyPath, FormatHistoryCsv(BuiltInHistory())));
    ASSERT_TRUE(WriteAll(backupPath, "an old backup\n"));
    const QByteArray history = ReadAll(historyPath);
    struct Case {
        const char* file;
        QStringList options;
        std::string err; // FILE stands for the fixture's path
    };
    // An empty err marks a case that must succeed with status 0; the others must exit 1 with
    // exactly this text. The numbers follow from draw 32768 being the file's only one: draws 372
    // to 32767 lie between, 32768 - 371 - 1 = 32,396, and 208 draws ending there begin at 32768 -
    // 207 = 32561. IsoDrawDate takes an index from zero, hence 32560 for that draw.
    const Case cases[] = {
        { "gap.csv", {},
            "tallgrass-cli: merge refused: the file's new draws do not follow on from the newest "
            "one here without a gap: 2 draws missing, 1997-03-05 .. 1997-03-12; nothing "
            "changed\nmissing: 1997-03-05\nmissing: 1997-03-12\n" },
        // The same refusal with --list-missing prints only the dates, on stdout.
        { "gap.csv", { "--list-missing" }, "" },
        { "ambiguous_dates.csv", {},
            "FILE:3: the dates read two ways: \"22/02/1997\" (line 2) has its day first, but "
            "\"2/26/1997\" (line 3) its month first\n" },
        { "one_error_per_line.csv", {},
            "FILE:2: stray text \"stray\"\nFILE:3: not five numbers (found 6); if one of them is a "
            "draw number, a header naming the columns tells which\n" },
        { "past_the_limit.csv", { "--replace" },
            "tallgrass-cli: merge refused: the file does not join the history; nothing changed\n"
            "  the history ends with draw 371, 1997-02-26\n"
            "  the file holds draw 32768, 2307-08-10 .. draw 32768, 2307-08-10\n"
            "  the schedule held 32,396 draws between them (--list-missing prints their dates)\n"
            "  merge a file that reaches back to draw 371, or start a new history from this "
            "file's draws with --new-history (it needs 208 draws; the file holds 1)\n" },
        { "past_the_limit.csv", { "--new-history" },
            "tallgrass-cli: merge refused: the file holds 1 draw, and a new history needs at "
            "least 208 consecutive draws: the file would have to reach back to draw 32561, "
                + IsoDrawDate(32560) + "; nothing changed\n" },
        { "day_first_by_evidence.csv", { "--day-first", "--dry-run" }, "" },
        { "missing.csv", {}, "FILE: cannot read the file: No such file or directory\n" },
    };
    // The cases share one history file, which is not restored between them, so each also relies on
    // the earlier ones having left it alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Fixture(c.file);
        const CliRun run = Merge(QStringList { path } + c.options);
        std::string expected = c.err;
        // Puts the real path in for every FILE. Each search starts again from the front, so the
        // loop ends only if the fixture's path does not itself contain that word.
        for (std::size_t at; (at = expected.find("FILE")) != std::string::npos;)
            expected.replace(at, 4, path.toStdString());
        EXPECT_EQ(run.status, expected.empty() ? 0 : 1);
        EXPECT_EQ(run.err.toStdString(), expected);
        EXPECT_EQ(ReadAll(historyPath), history);
        EXPECT_EQ(ReadAll(backupPath), "an old backup\n");
    }

    // An invalid history file refuses every merge.
    ASSERT_TRUE(WriteAll(historyPath, "not a history\n"));
    const CliRun invalid = Merge({ Fixture("iso_no_header.csv") });
    EXPECT_EQ(invalid.status, 1);
    // The error names the history file and its line, not the file being merged, which is itself
    // valid.
    EXPECT_TRUE(invalid.err.startsWith((historyPath + ":1: ").toUtf8()))
        << invalid.err.toStdString();
    EXPECT_EQ(ReadAll(historyPath), "not a history\n");
}

TEST_F(HistoryMergeCli, RefusedWhileTheAnalyzerHoldsTheLock)
{
    // Held by the test process while the command runs as a process of its own, so the command
    // meets a lock that belongs to somebody else. It is released when the test leaves this scope.
    HistoryLock lock(historyPath);
    ASSERT_EQ(lock.TryLock(), HistoryLock::Result::Acquired);
    const CliRun run = Merge({ Fixture("iso_no_header.csv") });
    EXPECT_EQ(run.status, 1);
    // The words history import uses for the same refusal.
    EXPECT_EQ(run.err,
        QStringLiteral("tallgrass-cli: the lock %1.lock is held by process %2 (history_merge_cli_"
                       "tests); close that program and try again; nothing changed\n")
            .arg(historyPath)
            .arg(::getpid())
            .toUtf8());
    // The lock is refused before the built-in history is written out, so no history file is left
    // behind.
    EXPECT_FALSE(QFileInfo::exists(historyPath));
    // A dry run writes nothing and still answers.
    EXPECT_EQ(Merge({ Fixture("iso_no_header.csv"), "--dry-run" }).status, 0);
}

// A symbolic link where the backup goes is never followed by the commands that change the
// history: each refuses, naming the link, and the file it leads to keeps its text.
TEST_F(HistoryMergeCli, ALinkAtTheBackupIsNeverWrittenThrough)
{
    // Creates the history file without making a backup, which leaves the backup's name free for
    // the link.
    const CliRun first = Merge({ Fixture("iso_no_header.csv") });
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    const QByteArray history = ReadAll(historyPath);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteAll(victim, "the user's own notes\n"));
    // The first argument is what the link leads to, the second is the link itself.
    ASSERT_EQ(::symlink(QFile::encodeName(victim), QFile::encodeName(backupPath)), 0);
    const QString imported = elsewhere.filePath(QStringLiteral("export.csv"));
    // Both input files are valid, so the link is the one reason left for refusing. The history
    // holds 374 draws, indices 0 to 373, and later.csv brings index 374, the very next one.
    ASSERT_TRUE(WriteAll(imported, FormatHistoryCsv(BuiltInHistory())));
    const QString later = elsewhere.filePath(QStringLiteral("later.csv"));
    ASSERT_TRUE(WriteAll(later, IsoDrawDate(374) + ",1,2,3,4,5\n"));

    const QStringList commands[] = {
        { "history", "merge", later },
        { "history", "import", imported },
        { "history", "undo" },
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliRun run = RunCli(command);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
            QStringLiteral("tallgrass-cli: %1 is a symbolic link (to %2); it is not followed: "
                           "remove it and try again; nothing changed\n")
                .arg(backupPath, victim)
                .toUtf8());
        // Checked after each command, not once at the end, so a failure is reported with the
        // command that caused it.
        EXPECT_EQ(ReadAll(victim), "the user's own notes\n");
        EXPECT_EQ(ReadAll(historyPath), history);
        // The link must also survive: replacing it with a real backup would spare the victim but
        // would still go against the message, which leaves removing it to the user.
        EXPECT_TRUE(QFileInfo(backupPath).isSymLink());
    }
}

// Merges started together wait for each other: each one finds the history as the one before left
// it, and either merges or finds nothing new. The files are the next draws from the built-in
// history on, each a few more than the one before, so that every order of the merges ends with
// the same history, the longest file's.
TEST_F(HistoryMergeCli, MergesStartedTogetherAllGoThrough)
{
    QTemporaryDir files;
    // Twenty merges over ten files, so each file is merged twice.
    constexpr int merges = 20;
    // File 0 holds index 371 alone, the first after the built-in history, and file 9 holds 371 to
    // 380. The last number is 5 + index % 30, from 5 to 34, so it is always above the 4 before it
    // and within 35.
    for (int file = 0; file < merges / 2; ++file) {
        std::string text;
        for (int index = 371; index <= 371 + file; ++index)
            text += IsoDrawDate(index) + ",1,2,3,4," + std::to_string(5 + index % 30) + "\n";
        ASSERT_TRUE(WriteAll(files.filePath(QString::number(file) + ".csv"), text));
    }
    // QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int merge = 0; merge < merges; ++merge) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        // Started directly instead of through RunCli, which returns a finished run: the processes
        // have to overlap for the lock to be contended.
        process->start(QStringLiteral(TG_CLI_PATH),
            { "history", "merge", files.filePath(QString::number(merge % (merges / 2)) + ".csv") });
    }
    int nothingNew = 0;
    for (const auto& process : processes) {
        // Waiting begins only once all are started. The order of waiting does not matter, as each
        // process keeps its own output until it is read.
        ASSERT_TRUE(process->waitForFinished(30000));
        const QByteArray out = process->readAllStandardOutput();
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        // Adds 1 for a merge that had nothing to do. If the files happen to go in from shortest to
        // longest, ten merges change the history; if the longest goes first, one does and the
        // other nineteen find nothing new.
        nothingNew += out.startsWith("nothing new");
    }
    // Half the merges repeat a file, so at least that many find nothing new.
    EXPECT_GE(nothingNew, merges / 2);
    const HistoryReadResult read = ReadHistoryFile(historyPath);
    ASSERT_TRUE(read.history) << read.errorText.toStdString();
    // 371 + 10 = 381 draws, the last at index 380, whose fifth number is 5 + 380 % 30 = 25.
    EXPECT_EQ(read.history->totalDraws(), 371 + merges / 2);
    EXPECT_EQ(read.history->Archive().back(), (Draw { { 1, 2, 3, 4, 5 + (371 + 9) % 30 } }));
    // Every merge that changed the history kept a version of it as it was before, each of a
    // shorter history than the next.
    const std::vector<HistoryVersion> versions = ListHistoryVersions(historyPath);
    // Counts the first merge too, although it started from the built-in history with no file
    // there.
    EXPECT_EQ(static_cast<int>(versions.size()), merges - nothingNew);
    // The list runs from newest to oldest, so each entry must have more draws than the one after
    // it. Equal lengths would mean that two merges had started from the same history.
    for (std::size_t index = 1; index < versions.size(); ++index) {
        EXPECT_GT(ReadHistoryVersion(versions[index - 1]).history->totalDraws(),
            ReadHistoryVersion(versions[index]).history->totalDraws());
    }
}

// The analyzer holds the lock for its whole run: a merge is refused at once, not after waiting,
// with words naming it. A command of the companion is waited for, and the merge then goes
// through.
TEST_F(HistoryMergeCli, TheAnalyzerIsNotWaitedForACompanionCommandIs)
{
    // Takes the lock, then overwrites its record with a process id, a program name and a host
    // name, one to a line, so that the command believes the named program holds it. The record is
    // closed when the lambda returns, which puts the text on disk before any command runs. A
    // failed ASSERT leaves only the lambda, not the test.
    const auto holdAs = [&](HistoryLock& lock, const char* program) {
        ASSERT_EQ(lock.TryLock(), HistoryLock::Result::Acquired);
        QFile record(lock.lockPath());
        ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
        record.write(QByteArray::number(::getpid()) + '\n' + program + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n');
    };
    {
        // The inner block ends this lock's life, so that the second half can take the same lock
        // again.
        HistoryLock analyzer(historyPath);
        holdAs(analyzer, "tallgrass");
        // A steady clock, because a change of the system time during the run must not alter the
        // measured wait.
        const auto start = std::chrono::steady_clock::now();
        const CliRun run = Merge({ Fixture("iso_no_header.csv") });
        // Refused without waiting: well within the time a companion command is waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, companionLockPatience / 2);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
            QStringLiteral("tallgrass-cli: the lock %1.lock is held by process %2 (tallgrass), the "
                           "analyzer; close the analyzer (or make the change there) and try "
                           "again; nothing changed\n")
                .arg(historyPath)
                .arg(::getpid())
                .toUtf8());
        EXPECT_FALSE(QFileInfo::exists(historyPath));
    }
    // On the heap so that the other thread can end its life, and with it the lock, by resetting
    // the pointer.
    auto companion = std::make_unique<HistoryLock>(historyPath);
    holdAs(*companion, "tallgrass-cli");
    // Lets go after 300 ms, while the merge below is waiting. The delay has to stay shorter than
    // companionLockPatience, or the merge would give up first.
    std::thread release([&companion] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        companion.reset();
    });
    const CliRun run = Merge({ Fixture("iso_no_header.csv") });
    // Joined before any check, since the thread holds a reference to a local, and destroying a
    // std::thread that is still joinable ends the program.
    release.join();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "3 new draws appended, 1997-03-01 .. 1997-03-08; 2 already there\n");
}

// A wrong command line exits 2, apart from the 1 of a refused merge, so a script can tell the two.
// In turn: no file, two options that merge does not take, two files, and an unknown option.
TEST_F(HistoryMergeCli, UsageErrors)
{
    for (const QStringList& arguments : { QStringList {},
             QStringList { Fixture("iso_no_header.csv"), "--history", Fixture("own_format.csv") },
             QStringList { Fixture("iso_no_header.csv"), "--builtin" },
             QStringList { Fixture("iso_no_header.csv"), Fixture("own_format.csv") },
             QStringList { Fixture("iso_no_header.csv"), "--day-last" } }) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = Merge(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains("Try 'tallgrass-cli history merge --help'."));
    }
    EXPECT_FALSE(QFileInfo::exists(historyPath));
}

// A results file of the draws at schedule indices first..last, newest first, leaving out
// `without`; each draw's numbers come from its index.
std::string ResultsOf(int first, int last, int without = -1)
{
    std::string text = "Draw Date,Winning Numbers\n";
    for (int index = last; index >= first; --index) {
        // The default of -1 matches no index, so nothing is left out unless the caller asks.
        if (index == without)
            continue;
        // Gives five ascending numbers within 1 to 35: step 0 makes 1 8 15 22 29 and step 6 makes
        // 7 14 21 28 35. An index has the same numbers in every file, so files that overlap agree
        // and never conflict.
        const int step = index % 7;
        text += IsoDrawDate(index) + ",";
        for (int place = 0; place < 5; ++place)
            text += (place > 0 ? " " : "") + std::to_string(1 + step + 7 * place);
        text += "\n";
    }
    return text;
}

// Skipping empty parts drops the piece after the final newline, so the size is the number of lines
// printed.
QStringList Lines(const QByteArray& text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// This year's results onto the built-in history: refused in five lines, and --list-missing
// gives the dates between for a script.
TEST_F(HistoryMergeCli, AFileThatDoesNotJoinIsRefusedInFiveLines)
{
    QTemporaryDir folder;
    const QString results = folder.filePath("results.csv");
    // Indices 3380 to 3485 are 106 draws, numbers 3381 to 3486. The history ends at index 370, so
    // 371 to 3379 are missing: 3,009 draws.
    ASSERT_TRUE(WriteAll(results, ResultsOf(3380, 3485)));
    const CliRun run = Merge({ results });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.toStdString(),
        "tallgrass-cli: merge refused: the file does not join the history; nothing changed\n"
        "  the history ends with draw 371, 1997-02-26\n"
        "  the file holds draw 3381, 2025-12-31 .. draw 3486, 2027-01-02\n"
        "  the schedule held 3,009 draws between them (--list-missing prints their dates)\n"
        "  merge a file that reaches back to draw 371, or start a new history from this file's "
        "draws with --new-history (it needs 208 draws; the file holds 106)\n");

    // Asking for the list turns the refusal into an answer: status 0, with the dates on stdout.
    const CliRun listed = Merge({ results, "--list-missing" });
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    const QStringList dates = Lines(listed.out);
    // Must stop the test on failure, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(dates.size(), 3009);
    EXPECT_EQ(dates.front(), "1997-03-01");
    EXPECT_EQ(dates.back().toStdString(), IsoDrawDate(3379));

    const CliRun json = Merge({ results, "--json" });
    // JSON keeps the status of a refusal, yet carries every missing date where the text gives only
    // their number.
    EXPECT_EQ(json.status, 1);
    // Output that is not JSON gives an empty object, so the checks below would fail rather than
    // crash.
    const QJsonObject answer = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(answer["missing"].toArray().size(), 3009);
    EXPECT_EQ(answer["firstDraw"].toInt(), 3381);
    EXPECT_EQ(answer["historyLastDraw"].toInt(), 371);
    EXPECT_TRUE(answer["refused"].toString().startsWith("the file does not join the history"));
    // A file that joins has nothing missing to list.
    const CliRun none = Merge({ Fixture("iso_no_header.csv"), "--list-missing" });
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    // Holds for the last command as well: its file has three draws to append, but --list-missing
    // only lists and does not merge.
    EXPECT_FALSE(QFileInfo::exists(historyPath));
}

// --new-history: 208 draws make the history, which then begins at their first draw and takes
// later merges; fewer, or a gap, are refused.
TEST_F(HistoryMergeCli, NewHistoryFromAFileOfAtLeast208Draws)
{
    QTemporaryDir folder;
    // Uses EXPECT because the lambda returns a value, and an ASSERT can only be used where the
    // function returns nothing.
    const auto file = [&folder](const char* name, const std::string& text) {
        const QString path = folder.filePath(QLatin1String(name));
        EXPECT_TRUE(WriteAll(path, text));
        return path;
    };
    // Indices 3279 to 3485 are 207 draws, one too few. The missing one is index 3278, which the
    // message calls draw 3279.
    const QString tooFew = file("207.csv", ResultsOf(3279, 3485));
    // 485 draws remain without index 3300, well over 208, so the gap is the one reason to refuse.
    const QString gap = file("gap.csv", ResultsOf(3000, 3485, 3300));
    struct Refusal {
        QString path;
        std::string err;
    };
    for (const Refusal& refusal : {
             Refusal { tooFew,
                 "tallgrass-cli: merge refused: the file holds 207 draws, and a new history needs "
                 "at least 208 consecutive draws: the file would have to reach back to draw 3279, "
                 "2025-01-08; nothing changed\n" },
             Refusal { gap,
                 "tallgrass-cli: merge refused: the file's draws are not consecutive: 1 draw "
                 "missing, "
                     + IsoDrawDate(3300) + "; nothing changed\nmissing: " + IsoDrawDate(3300)
                     + "\n" },
         }) {
        const CliRun run = Merge({ refusal.path, "--new-history" });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.toStdString(), refusal.err);
    }
    EXPECT_FALSE(QFileInfo::exists(historyPath));

    // One index further back than the refused file, which makes exactly 208.
    const QString draws208 = file("208.csv", ResultsOf(3278, 3485));
    const CliRun dry = Merge({ draws208, "--new-history", "--dry-run" });
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out,
        "the history would become the file's 208 draws, draw 3279, 2025-01-08 .. draw 3486, "
        "2027-01-02 (dry run, nothing written)\n");
    EXPECT_FALSE(QFileInfo::exists(historyPath));
    // Puts a history in place for the real run, which must replace it whole and keep it as the
    // backup, even though the two do not join.
    ASSERT_TRUE(WriteAll(historyPath, FormatHistoryCsv(BuiltInHistory())));
    const QByteArray builtIn = ReadAll(historyPath);

    const CliRun made = Merge({ draws208, "--new-history", "--json" });
    EXPECT_EQ(made.status, 0) << made.err.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(made.out).object();
    EXPECT_TRUE(answer["newHistory"].toBool());
    EXPECT_EQ(answer["fileDraws"].toInt(), 208);
    EXPECT_EQ(answer["firstDraw"].toInt(), 3279);
    EXPECT_EQ(answer["firstDate"].toString(), "2025-01-08");
    EXPECT_EQ(answer["lastDraw"].toInt(), 3486);
    // Every draw of the file counts as appended, since none of the old history is kept.
    EXPECT_EQ(answer["appended"].toInt(), 208);
    EXPECT_EQ(ReadAll(backupPath), builtIn);
    const HistoryReadResult read = ReadHistoryFile(historyPath);
    ASSERT_TRUE(read.history) << read.errorText.toStdString();
    // The history keeps its true place in the schedule: index 3278 is draw 3279, not draw 1.
    EXPECT_EQ(read.history->firstIndex(), 3278);
    EXPECT_EQ(read.history->totalDraws(), 208);

    // history check gives the real first date, and how far behind the history is today.
    const CliRun check = RunCli({ "history", "check", historyPath });
    // Being behind today's date is reported but is not an error.
    EXPECT_EQ(check.status, 0);
    // The second line depends on the day the test runs, so it is computed with the same function
    // instead of being written out.
    EXPECT_EQ(Lines(check.out),
        (QStringList { historyPath + ": 208 draws, 2025-01-08 to 2027-01-02",
            QString::fromStdString(HistoryBehindText(*read.history, LocalToday())) }));

    // Later draws merge onto it; draws older than its first are passed over.
    const CliRun later = Merge({ file("later.csv", ResultsOf(3200, 3490)) });
    EXPECT_EQ(later.status, 0) << later.err.toStdString();
    // The file's 291 draws split into 78 before index 3278, 208 from 3278 to 3485 and 5 from 3486
    // to 3490.
    EXPECT_EQ(later.out.toStdString(),
        "5 new draws appended, " + IsoDrawDate(3486) + " .. " + IsoDrawDate(3490)
            + "; 208 already there; 78 older than the history, passed over (the previous "
              "history is kept as "
            + backupPath.toStdString() + ")\n");
    const HistoryReadResult grown = ReadHistoryFile(historyPath);
    ASSERT_TRUE(grown.history);
    // Passing over older draws must not move the beginning: the history grows at its end only, to
    // 208 + 5 = 213.
    EXPECT_EQ(grown.history->firstIndex(), 3278);
    EXPECT_EQ(grown.history->totalDraws(), 213);
}

// The file is one that merges without trouble, so each refusal comes from the pair of options
// alone. They count as usage errors, status 2, and are turned down before anything is written.
TEST_F(HistoryMergeCli, OptionsThatDoNotGoTogether)
{
    for (const QStringList& options :
        { QStringList { "--new-history", "--replace" }, QStringList { "--list-missing", "--json" },
            QStringList { "--list-missing", "--new-history" },
            QStringList { "--list-missing", "--replace" } }) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const CliRun run = Merge(QStringList { Fixture("iso_no_header.csv") } + options);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains("Try 'tallgrass-cli history merge --help'."));
    }
    EXPECT_FALSE(QFileInfo::exists(historyPath));
}

// history export of a long history, rewritten as players get it (newest first, US dates, the
// numbers in one field, semicolons, CRLF), merged onto its first 208 draws: export gives the
// same file back.
TEST_F(HistoryMergeCli, ExportRewrittenAndMergedOntoItsFirst208DrawsGivesTheSameFile)
{
    QTemporaryDir folder;
    // A fixed seed, so that a failure can be repeated. No check depends on which numbers come out.
    std::mt19937 random(2000);
    std::vector<Draw> archive;
    // Holds 1 to 35 once each. Shuffling keeps it so, and the first five are therefore always five
    // different numbers.
    std::vector<std::uint8_t> numbers(35);
    for (std::size_t place = 0; place < numbers.size(); ++place)
        numbers[place] = static_cast<std::uint8_t>(place + 1);
    for (int index = 0; index < 2000; ++index) {
        std::shuffle(numbers.begin(), numbers.end(), random);
        archive.push_back(
            SortedDraw(Draw { { numbers[0], numbers[1], numbers[2], numbers[3], numbers[4] } }));
    }
    const QString longPath = folder.filePath("long.csv");
    ASSERT_TRUE(WriteAll(longPath, FormatHistoryCsv(*DrawHistory::FromArchive(archive))));
    // Exports the long file by name. The default history is still missing and is filled in further
    // down.
    const CliRun exported = RunCli({ "history", "export", "--history", longPath });
    ASSERT_EQ(exported.status, 0);

    const QList<QByteArray> lines = exported.out.split('\n');
    QByteArray first208;
    QList<QByteArray> shaped;
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (line <= ringSize)
            first208 += lines[line] + '\n';
        // Leaves out the header, which is replaced below, and the empty piece after the last
        // newline.
        if (line == 0 || lines[line].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[line].split(',');
        const QList<QByteArray> date = fields[1].split('-');
        // Prepending turns the order to newest first. Field 1 is the date, so 1997-03-01 becomes
        // 03/01/1997, and fields 2 to 6 are the numbers, deliberately out of order so that the
        // merge has to sort them. Field 0 is dropped, which leaves the date alone to place a draw.
        shaped.prepend(date[1] + '/' + date[2] + '/' + date[0] + ';' + fields[6] + '-' + fields[2]
            + '-' + fields[5] + '-' + fields[3] + '-' + fields[4] + "\r\n");
    }
    // Becomes the default history, which is the one the merge below changes.
    ASSERT_TRUE(WriteAll(historyPath, first208.toStdString()));
    const QString shapedPath = folder.filePath("results.csv");
    ASSERT_TRUE(
        WriteAll(shapedPath, ("Draw Date;Winning Numbers\r\n" + shaped.join()).toStdString()));

    const CliRun merged = Merge({ shapedPath });
    EXPECT_EQ(merged.status, 0) << merged.err.toStdString();
    // Of the 2,000 draws the first 208 are already there, indices 0 to 207, so 1,792 are new, from
    // index 208 to 1999.
    EXPECT_EQ(merged.out.toStdString(),
        "1,792 new draws appended, " + IsoDrawDate(ringSize) + " .. " + IsoDrawDate(1999)
            + "; 208 already there (the previous history is kept as " + backupPath.toStdString()
            + ")\n");
    // Without --history, export reads the merged default history. Comparing it byte for byte with
    // the first export covers every date, number and line at once.
    EXPECT_EQ(RunCli({ "history", "export" }).out, exported.out);
}

} // namespace

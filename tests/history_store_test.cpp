/*
 * These tests run history storage against real files: where the file belongs, how it is saved and
 * read, what start-up does with a bad one, and who may hold its lock. The helpers build valid or
 * deliberately broken CSV text, and the fixture supplies a temporary folder for the test to work
 * in. Some tests change state that belongs to the whole process or the file system, such as
 * environment variables, the effective user, permission bits or a file size limit, and put it back
 * before the rest relies on it. Messages are often compared word for word, so rewording one in the
 * store or the lock breaks tests here.
 */
#include "history_store.h"

#include "file_size_limit.h"
#include "history_csv.h"
#include "history_versions.h"
#include "non_root_user.h"
#include "outcome_text.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A valid history of `size` draws; `variant` makes histories of the same size differ.
DrawHistory SampleHistory(int size, int variant = 0)
{
    std::vector<Draw> archive;
    for (int index = 0; index < size; ++index) {
        // The shift wraps at 31 so that the largest number stays in range: index 30 with variant 0
        // gives 31 to 35, and index 31 starts again at 1 to 5. Variants that differ by a multiple
        // of 31 therefore give equal histories for the same size.
        const int shift = (index + variant) % 31;
        Draw draw;
        for (int place = 0; place < 5; ++place)
            draw.numbers[place] = static_cast<std::uint8_t>(1 + shift + place);
        archive.push_back(draw);
    }
    // The result is dereferenced without a check, so `size` has to be one that FromArchive
    // accepts; the tests here use 208 to 500.
    return *DrawHistory::FromArchive(archive);
}

// The text of a 210-draw file whose lines `badLines` (1-based, the header is line 1) hold the
// number 36.
QByteArray TextWithBadLines(const std::vector<int>& badLines)
{
    std::string text = FormatHistoryCsv(SampleHistory(210));
    for (const int line : badLines) {
        std::size_t start = 0;
        for (int skipped = 1; skipped < line; ++skipped)
            start = text.find('\n', start) + 1;
        const std::size_t end = text.find('\n', start);
        // Searching backwards from the newline finds the comma before the line's last number.
        // Putting 36 there keeps the five numbers ascending and distinct, so the range is the only
        // rule broken and each bad line yields one error.
        const std::size_t lastComma = text.rfind(',', end);
        text.replace(lastComma + 1, end - lastComma - 1, "36");
    }
    return QByteArray::fromStdString(text);
}

// Google Test makes a new fixture object for each test, so each one has its own folder, which
// QTemporaryDir removes at the end. A test can thus leave lock files or moved files behind without
// disturbing the next.
class HistoryStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString Path(const QString& relative) const { return m_root.filePath(relative); }
    // In a folder that does not exist yet, as on a first run.
    QString HistoryPath() const { return Path(QStringLiteral("tallgrass/draws.csv")); }
    QString Folder() const { return Path(QStringLiteral("tallgrass")); }

    // Paths made by the helpers all lie under this folder. Tests that switch to another user first
    // hand the whole tree over, starting from here.
    QTemporaryDir m_root;
};

TEST_F(HistoryStoreTest, DefaultPathFollowsXdgDataHome)
{
    // The test relies on being started with XDG_DATA_HOME set, and stops here if it is not.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    ASSERT_FALSE(dataHome.isEmpty());
    EXPECT_EQ(DefaultHistoryPath(), QString::fromUtf8(dataHome) + "/tallgrass/draws.csv");

    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", Path("home").toUtf8());
    // An empty value has to count like an unset one, which sends the path to .local/share under
    // HOME.
    qputenv("XDG_DATA_HOME", "");
    const QString fallback = DefaultHistoryPath();
    // Both variables are put back before the result is checked, so that a failed check cannot
    // leave later tests with the wrong home.
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("HOME", home);
    EXPECT_EQ(fallback, Path("home/.local/share/tallgrass/draws.csv"));
}

TEST_F(HistoryStoreTest, SaveThenReadGivesTheSameHistory)
{
    const DrawHistory first = SampleHistory(371);
    // Comparing the outcome's text with an empty string, instead of asking for ok(), makes a
    // failure print its reason. The target folder does not exist yet, so this save also has to
    // create it.
    ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), first)), "");
    EXPECT_EQ(ReadBytes(HistoryPath()).toStdString(), FormatHistoryCsv(first));
    HistoryReadResult read = ReadHistoryFile(HistoryPath());
    ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
    EXPECT_EQ(*read.history, first);
    EXPECT_EQ(read.errorText, "");

    // Saving over an existing file replaces it and leaves no temporary file behind.
    const DrawHistory second = SampleHistory(500, 3);
    // The second history differs in both size and variant, so neither a leftover tail of the old
    // file nor an unchanged file could pass for it.
    ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), second)), "");
    read = ReadHistoryFile(HistoryPath());
    ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
    EXPECT_EQ(*read.history, second);
    EXPECT_EQ(Entries(Folder()), QStringList { "draws.csv" });
}

TEST_F(HistoryStoreTest, ReadReportsFileAndLineOfEachError)
{
    // Two bad lines with good ones between them show that reading goes on after the first error
    // and still counts lines correctly. The result holds no history at all, not the good draws
    // alone.
    WriteBytes(HistoryPath(), TextWithBadLines({ 3, 7 }));
    HistoryReadResult read = ReadHistoryFile(HistoryPath());
    EXPECT_FALSE(read.history.has_value());
    EXPECT_EQ(read.errorText,
        HistoryPath() + ":3: number 36 is outside 1 to 35\n" + HistoryPath()
            + ":7: number 36 is outside 1 to 35");

    read = ReadHistoryFile(HistoryPath(), 1);
    EXPECT_EQ(read.errorText, HistoryPath() + ":3: number 36 is outside 1 to 35");
}

TEST_F(HistoryStoreTest, ReadReportsAFileThatCannotBeRead)
{
    const QString missing = Path("missing.csv");
    EXPECT_EQ(ReadHistoryFile(missing).errorText,
        missing + ": cannot read the file: No such file or directory");
    EXPECT_FALSE(ReadHistoryFile(missing).history.has_value());

    ASSERT_TRUE(QDir().mkpath(Path("folder.csv")));
    EXPECT_EQ(ReadHistoryFile(Path("folder.csv")).errorText,
        Path("folder.csv") + ": it is a folder, not a file");

    // Nine mebibytes of newlines must be turned down for the size, before the content matters.
    WriteBytes(Path("huge.csv"), QByteArray(9 * 1024 * 1024, '\n'));
    EXPECT_TRUE(ReadHistoryFile(Path("huge.csv")).errorText.contains("larger than"));
}

// Each way a save can fail must give a reason and leave whatever was at the path alone. These
// also stop root, who ignores permission bits.
TEST_F(HistoryStoreTest, FailedSaveGivesAReasonAndLeavesTheOldFile)
{
    const DrawHistory history = SampleHistory(400);
    // The old text has other draws than the history being saved, so a partial or complete
    // overwrite would show up in the byte comparisons.
    const QByteArray oldText = QByteArray::fromStdString(FormatHistoryCsv(SampleHistory(208, 5)));

    {
        SCOPED_TRACE("the folder's place is taken by a file");
        WriteBytes(Path("blocker"), "not a folder");
        const QString reason = OutcomeText(SaveHistoryFile(Path("blocker/draws.csv"), history));
        EXPECT_TRUE(reason.startsWith("cannot create folder " + Path("blocker") + ": "))
            << reason.toStdString();
        EXPECT_EQ(ReadBytes(Path("blocker")), "not a folder");
    }
    {
        SCOPED_TRACE("the history path is a folder");
        const QString path = Path("folder/draws.csv");
        // Writing a file below draws.csv makes draws.csv itself a folder, and one that is not
        // empty, so a rename cannot put a file in its place.
        WriteBytes(path + "/inside", oldText);
        const QString reason = OutcomeText(SaveHistoryFile(path, history));
        EXPECT_TRUE(reason.startsWith("cannot write " + path + ": ")) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path + "/inside"), oldText);
        // The listing shows that the failed save also cleaned up: no temporary file stays beside
        // the folder.
        EXPECT_EQ(Entries(Path("folder")), QStringList { "draws.csv" });
    }
    {
        SCOPED_TRACE("the disk takes only part of the file");
        WriteBytes(HistoryPath(), oldText);
        QString reason;
        {
            // A line takes at least 10 bytes, as in "1,2,3,4,5" and its newline, so 400 draws need
            // at least 4000 bytes and the write fails partway through. The old file is written
            // before the limit starts, and the inner block ends the limit before the checks.
            FileSizeLimit limit(1000);
            ASSERT_TRUE(limit.active());
            reason = OutcomeText(SaveHistoryFile(HistoryPath(), history));
        }
        EXPECT_EQ(reason, "cannot write " + HistoryPath() + ": File too large");
        EXPECT_EQ(ReadBytes(HistoryPath()), oldText);
        EXPECT_EQ(Entries(Folder()), QStringList { "draws.csv" });
    }
}

TEST_F(HistoryStoreTest, SaveIntoReadOnlyFolderFails)
{
    const QByteArray oldText = QByteArray::fromStdString(FormatHistoryCsv(SampleHistory(208)));
    WriteBytes(HistoryPath(), oldText);
    // Mode 0555 forbids new entries in the folder, while draws.csv itself stays as it was. A save
    // that wrote straight into the old file could still succeed; one that first makes a temporary
    // file beside it cannot.
    ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    GiveToNonRootUser(m_root.path());
    QString reason;
    {
        // Root ignores permission bits, so the save has to run as an ordinary user. The inner
        // block limits that to the save itself.
        AsNonRootUser user;
        reason = OutcomeText(SaveHistoryFile(HistoryPath(), SampleHistory(300)));
    }
    EXPECT_EQ(reason, "cannot write " + HistoryPath() + ": Permission denied");
    // The folder is made writable again so that the temporary directory can be removed when the
    // test ends.
    chmod(QFile::encodeName(Folder()).constData(), 0755);
    EXPECT_TRUE(reason.startsWith("cannot write " + HistoryPath() + ": ")) << reason.toStdString();
    EXPECT_EQ(ReadBytes(HistoryPath()), oldText);
}

TEST_F(HistoryStoreTest, StartupWithoutAFileUsesTheBuiltInHistory)
{
    const StartupHistory startup = LoadStartupHistory(HistoryPath());
    EXPECT_EQ(startup.history, BuiltInHistory());
    EXPECT_EQ(startup.found, StartupHistory::Found::Fine);
    // Start-up only reads: the built-in history is not written out as a file on a first run.
    EXPECT_FALSE(QFileInfo::exists(HistoryPath()));
}

TEST_F(HistoryStoreTest, StartupReadsAValidFile)
{
    const DrawHistory saved = SampleHistory(300, 7);
    ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), saved)), "");
    const QByteArray before = ReadBytes(HistoryPath());
    const StartupHistory startup = LoadStartupHistory(HistoryPath());
    EXPECT_EQ(startup.history, saved);
    EXPECT_EQ(startup.found, StartupHistory::Found::Fine);
    EXPECT_EQ(ReadBytes(HistoryPath()), before);
}

TEST_F(HistoryStoreTest, StartupMovesAnInvalidFileAside)
{
    const QByteArray invalid = TextWithBadLines({ 5 });
    WriteBytes(HistoryPath(), invalid);
    // A fixed time makes the new name predictable: 2 January 2024, 03:04:05 becomes the suffix
    // 20240102-030405.
    const QDateTime now(QDate(2024, 1, 2), QTime(3, 4, 5));

    const StartupHistory startup = LoadStartupHistory(HistoryPath(), now);
    const QString movedTo = HistoryPath() + ".invalid-20240102-030405";
    EXPECT_EQ(startup.history, BuiltInHistory());
    EXPECT_FALSE(QFileInfo::exists(HistoryPath()));
    EXPECT_EQ(ReadBytes(movedTo), invalid);
    EXPECT_EQ(startup.found, StartupHistory::Found::Invalid);
    EXPECT_EQ(startup.path, HistoryPath());
    ASSERT_EQ(startup.errors.size(), 1u);
    // The line number and the message arrive as separate fields here, while ReadHistoryFile joins
    // them with the path into one text.
    EXPECT_EQ(startup.errors[0].line, 5);
    EXPECT_EQ(startup.errors[0].message, "number 36 is outside 1 to 35");
    EXPECT_EQ(startup.movedTo, movedTo);
    // Once the bad file is out of the way its path is free, so a later save destroys nothing and
    // is allowed.
    EXPECT_FALSE(startup.refusesSaves());
}

TEST_F(HistoryStoreTest, InvalidFilesInTheSameSecondKeepTheirOwnNames)
{
    const QDateTime now(QDate(2031, 12, 30), QTime(23, 59, 58));
    const QString base = HistoryPath() + ".invalid-20311230-235958";
    const QStringList expectedNames { base, base + "-2", base + "-3" };
    std::vector<QByteArray> texts;
    for (int round = 0; round < 3; ++round) {
        // The bad line moves from 2 to 3 to 4, so the three texts differ and the check at the end
        // can tell which file went where.
        texts.push_back(TextWithBadLines({ 2 + round }));
        WriteBytes(HistoryPath(), texts.back());
        const StartupHistory startup = LoadStartupHistory(HistoryPath(), now);
        EXPECT_EQ(startup.movedTo, expectedNames[round]);
    }
    // The files are read only after all three rounds, so a later move that replaced an earlier
    // file would be noticed.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(ReadBytes(expectedNames[round]), texts[round]) << round;
}

TEST_F(HistoryStoreTest, MovedAsideNameCarriesTheLocalTime)
{
    WriteBytes(HistoryPath(), TextWithBadLines({ 2 }));
    const QDateTime before = QDateTime::currentDateTime();
    LoadStartupHistory(HistoryPath());
    const QStringList entries = Entries(Folder());
    ASSERT_EQ(entries.size(), 1);
    // The pattern is anchored at both ends, so a suffix such as "-2" would fail it: a lone moved
    // file has to get the plain name.
    const QRegularExpressionMatch match
        = QRegularExpression(R"(^draws\.csv\.invalid-(\d{8}-\d{6})$)").match(entries[0]);
    ASSERT_TRUE(match.hasMatch()) << entries[0].toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMdd-HHmmss");
    // The captured text is parsed as local time, so a name made from UTC would be hours off in
    // most time zones. The absolute value is needed because the name drops the milliseconds and
    // can lie slightly before `before`.
    EXPECT_LE(std::abs(before.secsTo(stamp)), 5) << entries[0].toStdString();
}

TEST_F(HistoryStoreTest, StartupReadsAtMostTwentyErrors)
{
    std::vector<int> lines;
    for (int line = 2; line <= 30; ++line)
        lines.push_back(line);
    WriteBytes(HistoryPath(), TextWithBadLines(lines));
    const StartupHistory startup = LoadStartupHistory(HistoryPath(), QDateTime::currentDateTime());
    ASSERT_EQ(startup.errors.size(), static_cast<std::size_t>(startupErrorsRead));
    EXPECT_EQ(startup.errors.back().line, 21);
}

TEST_F(HistoryStoreTest, StartupKeepsAFileThatCannotBeMoved)
{
    const QByteArray invalid = TextWithBadLines({ 9 });
    WriteBytes(HistoryPath(), invalid);
    // Renaming a file needs write permission on its folder, not on the file, so taking it from the
    // folder is what blocks the move.
    ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    GiveToNonRootUser(m_root.path());
    // The lambda confines the other user to this one call and still lets `startup` be const; the
    // checks and the chmod then run as the original user.
    const StartupHistory startup = [&] {
        AsNonRootUser user;
        return LoadStartupHistory(HistoryPath());
    }();
    chmod(QFile::encodeName(Folder()).constData(), 0755);
    EXPECT_EQ(startup.found, StartupHistory::Found::Invalid);
    EXPECT_EQ(startup.movedTo, "");
    EXPECT_TRUE(startup.moveProblem.endsWith("Permission denied"))
        << startup.moveProblem.toStdString();
    // The bad file is still at the history path, and a save would destroy it. This is the opposite
    // of the case where the move succeeds.
    EXPECT_TRUE(startup.refusesSaves());
    EXPECT_EQ(startup.history, BuiltInHistory());
    EXPECT_EQ(ReadBytes(HistoryPath()), invalid);
}

// Writes a lock file as a holder writes it: process id, program name and host name, a line each.
void WriteLockFile(const QString& path, qint64 pid)
{
    // The record carries the name of this test program, so the case with process 1 names a live
    // process together with a program it is not running.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    WriteBytes(path,
        QByteArray::number(pid) + '\n' + program.toUtf8() + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n');
}

// The lock file stays when the lock ends: only the kernel's lock on it counts.
TEST_F(HistoryStoreTest, SecondLockIsRefusedUntilTheFirstEnds)
{
    const QString lockPath = HistoryPath() + ".lock";
    {
        HistoryLock first(HistoryPath());
        ASSERT_EQ(first.TryLock(), HistoryLock::Result::Acquired);
        EXPECT_TRUE(QFileInfo::exists(lockPath));
        // Both locks belong to this one process and the second is still refused. The lock
        // therefore has to belong to the open file: one owned by the process as a whole would let
        // the second through.
        HistoryLock second(HistoryPath());
        EXPECT_EQ(second.TryLock(), HistoryLock::Result::HeldByAnother);
        EXPECT_EQ(second.Refusal().trouble, Trouble::LockHeld);
    }
    EXPECT_TRUE(QFileInfo::exists(lockPath));
    HistoryLock third(HistoryPath());
    EXPECT_EQ(third.TryLock(), HistoryLock::Result::Acquired);
}

TEST_F(HistoryStoreTest, LockWhereNoFolderCanBeMadeIsUnavailable)
{
    // A plain file where the folder should be makes the lock file impossible to create. That has
    // to be told apart from a lock held by another, so that the program does not report a second
    // copy of itself.
    WriteBytes(Path("blocker"), "not a folder");
    HistoryLock lock(Path("blocker/draws.csv"));
    EXPECT_EQ(lock.TryLock(), HistoryLock::Result::Unavailable);
    const QString problem = OutcomeText(lock.Refusal());
    EXPECT_TRUE(problem.startsWith("cannot take the lock " + Path("blocker/draws.csv.lock")
        + ": cannot create folder " + Path("blocker") + ": "))
        << problem.toStdString();

    // The program then shows the built-in history, names the folder, and refuses to save.
    const ProgramHistory program = OpenProgramHistory({ Path("blocker/draws.csv"), {} });
    EXPECT_FALSE(program.anotherCopyRuns);
    EXPECT_EQ(program.locked, HistoryLock::Result::Unavailable);
    EXPECT_EQ(OutcomeText(program.lock->Refusal()), problem);
    EXPECT_TRUE(program.refusesSaves());
}

// A lock file that no live process holds is stale, whatever it says, and both the program at
// its start and import take it over. One that a live process holds, or a folder in its place,
// stops both, with a message that names the lock file and the holder.
TEST_F(HistoryStoreTest, LockContentsAtStartAndAtImport)
{
    // The child ends at once and waitpid collects it, which leaves an id that no running process
    // has. Without the wait it would remain as a zombie, and its id would still count as existing.
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

    enum class Expect { TakenOver, Held, Unavailable };
    const QString lockPath = HistoryPath() + ".lock";
    // The lock is kept outside the case's lambda because it has to outlive that call and stay held
    // while the program or the import tries to take it.
    std::unique_ptr<HistoryLock> holder;
    struct Case {
        const char* what;
        std::function<void()> make;
        Expect expect;
        QString message; // what the program and import say, when they refuse
    };
    const Case cases[] = {
        { "no lock file", [] {}, Expect::TakenOver, {} },
        { "an empty file (a crash right after making it)", [&] { WriteBytes(lockPath, ""); },
            Expect::TakenOver, {} },
        { "garbage", [&] { WriteBytes(lockPath, "\x01\x7f not a process\n"); }, Expect::TakenOver,
            {} },
        { "a process that has ended", [&] { WriteLockFile(lockPath, dead); }, Expect::TakenOver,
            {} },
        { "a live process of another program", [&] { WriteLockFile(lockPath, 1); },
            Expect::TakenOver, {} },
        { "this very process, which holds nothing",
            [&] { WriteLockFile(lockPath, QCoreApplication::applicationPid()); }, Expect::TakenOver,
            {} },
        { "held by a live process",
            [&] {
                holder = std::make_unique<HistoryLock>(HistoryPath());
                ASSERT_EQ(holder->TryLock(), HistoryLock::Result::Acquired);
            },
            Expect::Held,
            QStringLiteral("the lock %1 is held by process %2 (store_tests)")
                .arg(lockPath)
                .arg(QCoreApplication::applicationPid()) },
        { "a folder", [&] { ASSERT_TRUE(QDir().mkpath(lockPath)); }, Expect::Unavailable,
            QStringLiteral("cannot take the lock %1: it is a folder, not a lock file")
                .arg(lockPath) },
    };
    const DrawHistory saved = SampleHistory(300, 1);
    const DrawHistory imported = SampleHistory(320, 2);
    for (const Case& c : cases) {
        for (const bool atImport : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (atImport ? ", import" : ", program"));
            // Each case runs twice, and each run starts from an empty place with a freshly saved
            // history. The order counts: the save creates the folder that the case's own lock file
            // or lock folder then goes into.
            ASSERT_TRUE(QDir(Folder()).removeRecursively());
            ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), saved)), "");
            c.make();
            if (atImport) {
                const Outcome done
                    = ReplaceHistoryUnderLock(HistoryPath(), imported, ImportChange());
                if (c.expect == Expect::TakenOver) {
                    EXPECT_TRUE(done.ok()) << OutcomeText(done).toStdString();
                    EXPECT_EQ(ReadHistoryFile(HistoryPath()).history, imported);
                } else {
                    EXPECT_EQ(done.kind, OutcomeKind::Refused);
                    // Only the start is compared, which leaves the import free to add text after
                    // the lock's own message.
                    EXPECT_TRUE(OutcomeText(done).startsWith(c.message))
                        << OutcomeText(done).toStdString();
                    // A refused import must leave the old draws in the file; `imported` differs in
                    // size and variant, so a write would show.
                    EXPECT_EQ(ReadHistoryFile(HistoryPath()).history, saved);
                }
            } else {
                const ProgramHistory program = OpenProgramHistory({ HistoryPath(), {} });
                EXPECT_EQ(program.anotherCopyRuns, c.expect == Expect::Held);
                EXPECT_EQ(program.lock->isLocked(), c.expect == Expect::TakenOver);
                // For a lock taken over the expected message is empty, so this also checks that a
                // held lock reports no refusal.
                EXPECT_EQ(OutcomeText(program.lock->Refusal()), c.message);
                if (c.expect != Expect::Held) {
                    EXPECT_EQ(program.start.history, saved);
                    // With a folder in the lock's place the saved history is still shown, but it
                    // cannot be saved over. Only a lock that was taken permits saves.
                    EXPECT_EQ(program.refusesSaves(), c.expect != Expect::TakenOver);
                }
                if (c.expect == Expect::TakenOver) {
                    // Taking over must replace the stale record. The newline is part of the
                    // comparison so that process 12 does not match a record of process 123.
                    EXPECT_TRUE(ReadBytes(lockPath).startsWith(
                        QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
                }
            }
            // The lock is released before the next round, which has to start with nobody holding
            // it.
            holder.reset();
        }
    }
}

// A stale lock file of its user's that they may not write, or not even read, still works as a
// lock; one of another user's that cannot be read is not touched.
TEST_F(HistoryStoreTest, ReadOnlyStaleLockFileIsTakenOver)
{
    const QString lockPath = HistoryPath() + ".lock";
    const struct {
        mode_t mode;
        bool ofAnotherUser;
    } cases[] = { { 0444, false }, { 0000, false }, { 0000, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << std::oct << c.mode << (c.ofAnotherUser ? ", root's" : ""));
        WriteBytes(lockPath, "garbage\n");
        ASSERT_EQ(chmod(QFile::encodeName(lockPath), c.mode), 0);
        GiveToNonRootUser(m_root.path());
        if (c.ofAnotherUser) {
            if (geteuid() != 0)
                continue; // only root can give a file to another user
            // This has to follow the handover of the whole tree, which would otherwise give the
            // lock file back to the ordinary user. It also has to come before the switch of user,
            // since only root may do it.
            ASSERT_EQ(lchown(QFile::encodeName(lockPath), 0, 0), 0);
        }
        AsNonRootUser user;
        HistoryLock first(HistoryPath());
        if (c.ofAnotherUser) {
            // An owner may change the mode of their own file and so get at one with mode 0000; for
            // root's file the ordinary user cannot, and the lock is reported as unavailable.
            EXPECT_EQ(first.TryLock(), HistoryLock::Result::Unavailable);
            EXPECT_EQ(OutcomeText(first.Refusal()),
                QStringLiteral("cannot take the lock %1: Permission denied").arg(lockPath));
            continue;
        }
        EXPECT_EQ(first.TryLock(), HistoryLock::Result::Acquired)
            << OutcomeText(first.Refusal()).toStdString();
        // A second attempt shows that the file taken over really works as a lock, and that the
        // first result was not merely a claim.
        HistoryLock second(HistoryPath());
        EXPECT_EQ(second.TryLock(), HistoryLock::Result::HeldByAnother);
    }
}

// Once the lock is held, and only then, the temporaries a killed save left are removed.
TEST_F(HistoryStoreTest, StartRemovesLeftTemporariesOnlyUnderTheLock)
{
    // Both names end in ".tmp-" and six letters or digits. "draws.csv.tmp-mine" has only four
    // characters there, so it is taken for the user's own file and must survive.
    const QStringList left { "draws.csv.tmp-k1LLed", "draws.csv.bak.tmp-000000" };
    for (const QString& name : left + QStringList { "draws.csv.tmp-mine", "notes.txt" })
        WriteBytes(Folder() + "/" + name, "x");
    {
        HistoryLock holder(HistoryPath());
        ASSERT_EQ(holder.TryLock(), HistoryLock::Result::Acquired);
        // While another holds the lock, a temporary may belong to a save in progress; removing it
        // would break that save. The listing therefore has to stay complete.
        EXPECT_TRUE(OpenProgramHistory({ HistoryPath(), {} }).anotherCopyRuns);
        EXPECT_EQ(Entries(Folder()),
            (QStringList { "draws.csv.bak.tmp-000000", "draws.csv.lock", "draws.csv.tmp-k1LLed",
                "draws.csv.tmp-mine", "notes.txt" }));
    }
    // The holder has ended with its block, so this start gets the lock and may clean up. The lock
    // file itself stays in the folder.
    const ProgramHistory program = OpenProgramHistory({ HistoryPath(), {} });
    EXPECT_TRUE(program.lock->isLocked());
    EXPECT_EQ(
        Entries(Folder()), (QStringList { "draws.csv.lock", "draws.csv.tmp-mine", "notes.txt" }));
}

// A history that cannot be read may be perfectly good: it is neither moved aside nor replaced.
// The program runs on the built-in history, and saves are refused until the user has fixed it.
TEST_F(HistoryStoreTest, UnreadableFileAtStartIsLeftAloneAndSavesAreRefused)
{
    const QByteArray valid = QByteArray::fromStdString(FormatHistoryCsv(SampleHistory(250)));
    struct Case {
        const char* what;
        std::function<void()> make;
        QString reason;
        // Only the permission case needs an ordinary user, because root could read the file in
        // spite of its mode.
        bool asNonRootUser = false;
    };
    const QByteArray native = QFile::encodeName(HistoryPath());
    const Case cases[] = {
        { "no permission to read it",
            [&] {
                WriteBytes(HistoryPath(), valid);
                ASSERT_EQ(chmod(native, 0), 0);
            },
            "cannot read the file: Permission denied", true },
        { "a link to nothing", [&] { ASSERT_EQ(symlink("gone.csv", native), 0); },
            "it is a symbolic link to " + Path("tallgrass/gone.csv") + ", which does not exist" },
        { "a loop of links",
            [&] {
                ASSERT_EQ(symlink("draws.csv", QFile::encodeName(Folder() + "/loop.csv")), 0);
                ASSERT_EQ(symlink("loop.csv", native), 0);
            },
            "cannot read the file: Too many levels of symbolic links" },
        { "a folder", [&] { ASSERT_TRUE(QDir().mkpath(HistoryPath())); },
            "it is a folder, not a file" },
        { "a FIFO", [&] { ASSERT_EQ(mkfifo(native, 0600), 0); }, "it is not a regular file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(Folder()).removeRecursively());
        // The folder is made here because symlink and mkfifo do not create missing folders.
        ASSERT_TRUE(QDir().mkpath(Folder()));
        c.make();
        // The listing is taken after the case is set up and compared after the start, so a file
        // moved aside, replaced under a new name or added would show.
        const QStringList before = Entries(Folder());
        GiveToNonRootUser(m_root.path());
        const StartupHistory startup = [&] {
            if (!c.asNonRootUser)
                return LoadStartupHistory(HistoryPath());
            AsNonRootUser user;
            return LoadStartupHistory(HistoryPath());
        }();
        EXPECT_EQ(startup.history, BuiltInHistory());
        EXPECT_EQ(startup.found, StartupHistory::Found::Unreadable);
        EXPECT_EQ(startup.why, c.reason);
        EXPECT_TRUE(startup.refusesSaves());
        EXPECT_EQ(Entries(Folder()), before);
        chmod(native, 0644);
    }
}

TEST_F(HistoryStoreTest, PlaceOfTheHistoryFollowsTheBaseDirectoryRules)
{
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // An absent optional unsets the variable, while an empty byte array sets it to an empty value.
    // For HOME the two lead to different messages.
    struct Case {
        std::optional<QByteArray> dataHome; // unset when empty
        std::optional<QByteArray> home;
        QString path;
        QString problem;
    };
    const QString tail = "/tallgrass/draws.csv";
    const QString none = "the user's history file has no place: ";
    // The cases show the order of choice: an absolute XDG_DATA_HOME wins, with its closing slash
    // dropped, and an unset, empty or relative one gives way to HOME. If HOME is of no use either,
    // there is no path, and the problem also mentions a relative XDG_DATA_HOME that was ignored.
    const Case cases[] = {
        { "/data/", "/home/u", "/data" + tail, {} },
        { std::nullopt, "/home/u", "/home/u/.local/share" + tail, {} },
        { "", "/home/u", "/home/u/.local/share" + tail, {} },
        { "relative/data", "/home/u", "/home/u/.local/share" + tail, {} },
        { std::nullopt, std::nullopt, {}, none + "HOME is not set" },
        { std::nullopt, "", {}, none + "HOME is empty" },
        { "rel", "home", {},
            none
                + "HOME, 'home', is not an absolute path (XDG_DATA_HOME, 'rel', is not an "
                  "absolute path and is ignored)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.path + c.problem).toStdString());
        if (c.dataHome)
            qputenv("XDG_DATA_HOME", *c.dataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        if (c.home)
            qputenv("HOME", *c.home);
        else
            qunsetenv("HOME");
        const HistoryLocation location = UserHistoryLocation();
        // The real environment comes back straight after the lookup, so OpenProgramHistory below
        // works from `location` alone and not from the case's variables.
        qputenv("XDG_DATA_HOME", savedDataHome);
        qputenv("HOME", savedHome);
        EXPECT_EQ(location.path, c.path);
        EXPECT_EQ(location.problem, c.problem);
        if (!c.problem.isEmpty()) {
            const ProgramHistory program = OpenProgramHistory(location);
            // Without a path there is nothing to lock, so the pointer is null, whereas a path
            // whose lock cannot be made still yields a lock object with a refusal. Code that asks
            // the lock for its refusal has to check for this first.
            EXPECT_EQ(program.lock, nullptr);
            EXPECT_EQ(program.start.history, BuiltInHistory());
            EXPECT_EQ(program.placeProblem, c.problem);
            EXPECT_TRUE(program.refusesSaves());
        }
    }
}

// A file changed on disk since the program read it (by hand, by another program) is not written
// over by the program's next save.
TEST_F(HistoryStoreTest, ChangedFileRefusesTheSave)
{
    struct Case {
        const char* what;
        bool fileAtStart;
        std::function<void()> change;
    };
    const Case cases[] = {
        { "rewritten in place", true,
            [&] {
                QFile file(HistoryPath());
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                // ReadWrite does not truncate, so one byte changes and the file keeps its size and
                // identity. Moving the time five seconds ahead makes the change visible even where
                // file times are coarse.
                ASSERT_TRUE(file.seek(40));
                ASSERT_EQ(file.write("9"), 1);
                ASSERT_TRUE(file.setFileTime(
                    QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
            } },
        { "replaced by another file", true,
            [&] {
                // The new file has 260 draws in place of 250, and the save puts it there through
                // the store's own route, as another program using the store would.
                ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), SampleHistory(260))), "");
            } },
        { "removed", true, [&] { ASSERT_TRUE(QFile::remove(HistoryPath())); } },
        { "made where there was none", false,
            [&] {
                ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), SampleHistory(260))), "");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(Folder()).removeRecursively());
        if (c.fileAtStart) {
            ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), SampleHistory(250))), "");
        }
        const StartupHistory startup = LoadStartupHistory(HistoryPath());
        // The stamp is first checked against the untouched state, including that of no file at
        // all. Otherwise a check that refused everything would pass the rest of the test.
        EXPECT_TRUE(HistoryChangedRefusal(HistoryPath(), startup.stamp).ok());
        c.change();
        const Outcome refusal = HistoryChangedRefusal(HistoryPath(), startup.stamp);
        EXPECT_EQ(refusal.kind, OutcomeKind::Refused);
        EXPECT_EQ(refusal.trouble, Trouble::ChangedOnDisk);
        EXPECT_EQ(refusal.path, HistoryPath().toStdString());
    }
}

// Overwrites the record of the lock at `lockPath`, held by this process, as `program` of
// process `pid` would have written it; the kernel's lock stays, on the same file.
void RenameHolder(const QString& lockPath, qint64 pid, const char* program)
{
    // The existing file is truncated, not deleted and made anew. With a new file at the path, the
    // kernel's lock would remain on the old one and the lock under test would succeed at once.
    QFile file(lockPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(pid) + '\n' + program + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n');
}

// A command of the companion holds the lock for a moment, the analyzer for its whole run: the
// first is waited for, up to the patience given; the analyzer, or a live program of another name,
// is not waited for at all. A holder that has not written its record yet (the file still names a
// process that has ended) is waited for too.
TEST_F(HistoryStoreTest, LockWaitsForACompanionCommandOnly)
{
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const qint64 self = QCoreApplication::applicationPid();
    struct Case {
        const char* what;
        qint64 pid;
        const char* program;
        LockHolder holder;
        bool waited;
    };
    // The wait depends on the record: a live process is waited for only under the name
    // "tallgrass-cli". The second case names the analyzer but an ended process, so the record is
    // treated as left over from an earlier holder and the wait takes place, though the refusal
    // still reports the analyzer.
    const Case cases[] = {
        { "a companion command", self, "tallgrass-cli", LockHolder::Companion, true },
        { "a holder not named yet", dead, "tallgrass", LockHolder::Analyzer, true },
        { "the analyzer", self, "tallgrass", LockHolder::Analyzer, false },
        { "another program", self, "editor", LockHolder::Other, false },
    };
    const std::chrono::milliseconds patience { 400 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held for good: refused, after the patience where the holder is waited for.
        auto holder = std::make_unique<HistoryLock>(HistoryPath());
        ASSERT_EQ(holder->TryLock(), HistoryLock::Result::Acquired);
        RenameHolder(holder->lockPath(), c.pid, c.program);
        HistoryLock lock(HistoryPath());
        // A steady clock is used because a change of the system time during the wait would distort
        // the measured duration.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.LockWaiting(patience), HistoryLock::Result::HeldByAnother);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(lock.Refusal().lockHolder, c.holder);
        if (c.waited) {
            EXPECT_GE(waited, patience);
            EXPECT_GE(lock.Refusal().lockWaitedMilliseconds, patience.count());
        } else {
            // For a holder that is not waited for, the reported wait has to be exactly zero; the
            // measured time is not checked, since even a single attempt takes a little.
            EXPECT_EQ(lock.Refusal().lockWaitedMilliseconds, 0);
        }

        // Let go a moment later: taken where it is waited for.
        std::thread release([&holder] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            holder.reset();
        });
        HistoryLock later(HistoryPath());
        const HistoryLock::Result result = later.LockWaiting(companionLockPatience);
        // The join comes after the attempt, since joining first would free the lock for the cases
        // that expect a refusal. It also comes before the check and the next round, which makes a
        // new holder on the same path.
        release.join();
        EXPECT_EQ(
            result, c.waited ? HistoryLock::Result::Acquired : HistoryLock::Result::HeldByAnother);
    }
}

// A program may hold its lock for days; the lock's age must not let another program take it.
TEST_F(HistoryStoreTest, OldLockOfALiveProcessHolds)
{
    HistoryLock holder(HistoryPath());
    ASSERT_EQ(holder.TryLock(), HistoryLock::Result::Acquired);
    QFile lockFile(holder.lockPath());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    // The lock file is made to look two days old while its holder is alive, which a rule that
    // treats old locks as stale would fall for.
    ASSERT_TRUE(lockFile.setFileTime(
        QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    // Closing this second handle must not end the holder's lock, although both are in the same
    // process; the refusal below depends on that.
    lockFile.close();

    HistoryLock lock(HistoryPath());
    EXPECT_EQ(lock.TryLock(), HistoryLock::Result::HeldByAnother);
    EXPECT_EQ(OutcomeText(lock.Refusal()),
        QStringLiteral("the lock %1 is held by process %2 (store_tests)")
            .arg(holder.lockPath())
            .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(QFileInfo::exists(holder.lockPath()));
}

} // namespace

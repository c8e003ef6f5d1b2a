#include "history_store.h"

#include "file_size_limit.h"
#include "history_csv.h"
#include "non_root_user.h"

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

#include <csignal>
#include <functional>
#include <vector>

namespace {

// A valid history of `size` draws; `variant` makes histories of the same size differ.
DrawHistory SampleHistory(int size, int variant = 0)
{
    std::vector<Draw> archive;
    for (int index = 0; index < size; ++index) {
        const int shift = (index + variant) % 31;
        Draw draw;
        for (int place = 0; place < 5; ++place)
            draw.numbers[place] = static_cast<std::uint8_t>(1 + shift + place);
        archive.push_back(draw);
    }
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
        const std::size_t lastComma = text.rfind(',', end);
        text.replace(lastComma + 1, end - lastComma - 1, "36");
    }
    return QByteArray::fromStdString(text);
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class HistoryStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString Path(const QString& relative) const { return m_root.filePath(relative); }
    // In a folder that does not exist yet, as on a first run.
    QString HistoryPath() const { return Path(QStringLiteral("tallgrass/draws.csv")); }
    QString Folder() const { return Path(QStringLiteral("tallgrass")); }

    QTemporaryDir m_root;
};

TEST_F(HistoryStoreTest, DefaultPathFollowsXdgDataHome)
{
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    ASSERT_FALSE(dataHome.isEmpty());
    EXPECT_EQ(DefaultHistoryPath(), QString::fromUtf8(dataHome) + "/tallgrass/draws.csv");

    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", Path("home").toUtf8());
    qputenv("XDG_DATA_HOME", "");
    const QString fallback = DefaultHistoryPath();
    qputenv("XDG_DATA_HOME", dataHome);
    qputenv("HOME", home);
    EXPECT_EQ(fallback, Path("home/.local/share/tallgrass/draws.csv"));
}

TEST_F(HistoryStoreTest, SaveThenReadGivesTheSameHistory)
{
    const DrawHistory first = SampleHistory(371);
    ASSERT_EQ(SaveHistoryFile(HistoryPath(), first), "");
    EXPECT_EQ(ReadBytes(HistoryPath()).toStdString(), FormatHistoryCsv(first));
    HistoryReadResult read = ReadHistoryFile(HistoryPath());
    ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
    EXPECT_EQ(*read.history, first);
    EXPECT_EQ(read.errorText, "");

    // Saving over an existing file replaces it and leaves no temporary file behind.
    const DrawHistory second = SampleHistory(500, 3);
    ASSERT_EQ(SaveHistoryFile(HistoryPath(), second), "");
    read = ReadHistoryFile(HistoryPath());
    ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
    EXPECT_EQ(*read.history, second);
    EXPECT_EQ(Entries(Folder()), QStringList { "draws.csv" });
}

TEST_F(HistoryStoreTest, ReadReportsFileAndLineOfEachError)
{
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

    WriteBytes(Path("huge.csv"), QByteArray(9 * 1024 * 1024, '\n'));
    EXPECT_TRUE(ReadHistoryFile(Path("huge.csv")).errorText.contains("larger than"));
}

// Each way a save can fail must give a reason and leave whatever was at the path alone. These
// also stop root, who ignores permission bits.
TEST_F(HistoryStoreTest, FailedSaveGivesAReasonAndLeavesTheOldFile)
{
    const DrawHistory history = SampleHistory(400);
    const QByteArray oldText = QByteArray::fromStdString(FormatHistoryCsv(SampleHistory(208, 5)));

    {
        SCOPED_TRACE("the folder's place is taken by a file");
        WriteBytes(Path("blocker"), "not a folder");
        const QString reason = SaveHistoryFile(Path("blocker/draws.csv"), history);
        EXPECT_TRUE(reason.startsWith("cannot create folder " + Path("blocker") + ": "))
            << reason.toStdString();
        EXPECT_EQ(ReadBytes(Path("blocker")), "not a folder");
    }
    {
        SCOPED_TRACE("the history path is a folder");
        const QString path = Path("folder/draws.csv");
        WriteBytes(path + "/inside", oldText);
        const QString reason = SaveHistoryFile(path, history);
        EXPECT_TRUE(reason.startsWith("cannot write " + path + ": ")) << reason.toStdString();
        EXPECT_EQ(ReadBytes(path + "/inside"), oldText);
        EXPECT_EQ(Entries(Path("folder")), QStringList { "draws.csv" });
    }
    {
        SCOPED_TRACE("the disk takes only part of the file");
        WriteBytes(HistoryPath(), oldText);
        QString reason;
        {
            FileSizeLimit limit(1000);
            ASSERT_TRUE(limit.active());
            reason = SaveHistoryFile(HistoryPath(), history);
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
    ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    GiveToNonRootUser(m_root.path());
    QString reason;
    {
        AsNonRootUser user;
        reason = SaveHistoryFile(HistoryPath(), SampleHistory(300));
    }
    EXPECT_EQ(reason, "cannot write " + HistoryPath() + ": Permission denied");
    chmod(QFile::encodeName(Folder()).constData(), 0755);
    EXPECT_TRUE(reason.startsWith("cannot write " + HistoryPath() + ": ")) << reason.toStdString();
    EXPECT_EQ(ReadBytes(HistoryPath()), oldText);
}

TEST_F(HistoryStoreTest, StartupWithoutAFileUsesTheBuiltInHistory)
{
    const StartupHistory startup = LoadStartupHistory(HistoryPath());
    EXPECT_EQ(startup.history, BuiltInHistory());
    EXPECT_EQ(startup.problem, "");
    EXPECT_FALSE(QFileInfo::exists(HistoryPath()));
}

TEST_F(HistoryStoreTest, StartupReadsAValidFile)
{
    const DrawHistory saved = SampleHistory(300, 7);
    ASSERT_EQ(SaveHistoryFile(HistoryPath(), saved), "");
    const QByteArray before = ReadBytes(HistoryPath());
    const StartupHistory startup = LoadStartupHistory(HistoryPath());
    EXPECT_EQ(startup.history, saved);
    EXPECT_EQ(startup.problem, "");
    EXPECT_EQ(ReadBytes(HistoryPath()), before);
}

TEST_F(HistoryStoreTest, StartupMovesAnInvalidFileAside)
{
    const QByteArray invalid = TextWithBadLines({ 5 });
    WriteBytes(HistoryPath(), invalid);
    const QDateTime now(QDate(2024, 1, 2), QTime(3, 4, 5));

    const StartupHistory startup = LoadStartupHistory(HistoryPath(), now);
    const QString movedTo = HistoryPath() + ".invalid-20240102-030405";
    EXPECT_EQ(startup.history, BuiltInHistory());
    EXPECT_FALSE(QFileInfo::exists(HistoryPath()));
    EXPECT_EQ(ReadBytes(movedTo), invalid);
    EXPECT_TRUE(startup.problem.contains(HistoryPath())) << startup.problem.toStdString();
    EXPECT_TRUE(startup.problem.contains("line 5: number 36 is outside 1 to 35"))
        << startup.problem.toStdString();
    EXPECT_TRUE(startup.problem.contains("moved to " + movedTo)) << startup.problem.toStdString();
}

TEST_F(HistoryStoreTest, InvalidFilesInTheSameSecondKeepTheirOwnNames)
{
    const QDateTime now(QDate(2031, 12, 30), QTime(23, 59, 58));
    const QString base = HistoryPath() + ".invalid-20311230-235958";
    const QStringList expectedNames { base, base + "-2", base + "-3" };
    std::vector<QByteArray> texts;
    for (int round = 0; round < 3; ++round) {
        texts.push_back(TextWithBadLines({ 2 + round }));
        WriteBytes(HistoryPath(), texts.back());
        const StartupHistory startup = LoadStartupHistory(HistoryPath(), now);
        EXPECT_TRUE(startup.problem.contains(expectedNames[round]))
            << startup.problem.toStdString();
    }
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
    const QRegularExpressionMatch match
        = QRegularExpression(R"(^draws\.csv\.invalid-(\d{8}-\d{6})$)").match(entries[0]);
    ASSERT_TRUE(match.hasMatch()) << entries[0].toStdString();
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMdd-HHmmss");
    EXPECT_LE(std::abs(before.secsTo(stamp)), 5) << entries[0].toStdString();
}

TEST_F(HistoryStoreTest, StartupProblemSummarisesManyErrors)
{
    WriteBytes(HistoryPath(), TextWithBadLines({ 2, 3, 4, 5, 6, 7, 8 }));
    const StartupHistory startup = LoadStartupHistory(HistoryPath(), QDateTime::currentDateTime());
    EXPECT_TRUE(startup.problem.contains("line 6: "));
    EXPECT_FALSE(startup.problem.contains("line 7: "));
    EXPECT_TRUE(startup.problem.contains("and 2 more")) << startup.problem.toStdString();
}

TEST_F(HistoryStoreTest, StartupKeepsAFileThatCannotBeMoved)
{
    const QByteArray invalid = TextWithBadLines({ 9 });
    WriteBytes(HistoryPath(), invalid);
    ASSERT_EQ(chmod(QFile::encodeName(Folder()).constData(), 0555), 0);
    GiveToNonRootUser(m_root.path());
    const StartupHistory startup = [&] {
        AsNonRootUser user;
        return LoadStartupHistory(HistoryPath());
    }();
    EXPECT_TRUE(startup.saveRefusal.contains(HistoryPath())) << startup.saveRefusal.toStdString();
    chmod(QFile::encodeName(Folder()).constData(), 0755);
    EXPECT_EQ(startup.history, BuiltInHistory());
    EXPECT_TRUE(startup.problem.contains("could not be moved")) << startup.problem.toStdString();
    EXPECT_EQ(ReadBytes(HistoryPath()), invalid);
}

// Writes a lock file the way QLockFile does: process id, program name and host name, a line each.
void WriteLockFile(const QString& path, qint64 pid)
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    WriteBytes(path,
        QByteArray::number(pid) + '\n' + program.toUtf8() + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n');
}

TEST_F(HistoryStoreTest, SecondLockIsRefusedUntilTheFirstEnds)
{
    const QString lockPath = HistoryPath() + ".lock";
    {
        HistoryLock first(HistoryPath());
        ASSERT_EQ(first.TryLock(), HistoryLock::Outcome::Acquired);
        EXPECT_TRUE(QFileInfo::exists(lockPath));
        HistoryLock second(HistoryPath());
        EXPECT_EQ(second.TryLock(), HistoryLock::Outcome::HeldByAnother);
    }
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    HistoryLock third(HistoryPath());
    EXPECT_EQ(third.TryLock(), HistoryLock::Outcome::Acquired);
}

TEST_F(HistoryStoreTest, LockWhereNoFolderCanBeMadeIsUnavailable)
{
    WriteBytes(Path("blocker"), "not a folder");
    HistoryLock lock(Path("blocker/draws.csv"));
    EXPECT_EQ(lock.TryLock(), HistoryLock::Outcome::Unavailable);
}

TEST_F(HistoryStoreTest, LockOfADeadProcessIsTakenOver)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    WriteLockFile(HistoryPath() + ".lock", child);

    HistoryLock lock(HistoryPath());
    EXPECT_EQ(lock.TryLock(), HistoryLock::Outcome::Acquired);
    EXPECT_TRUE(ReadBytes(HistoryPath() + ".lock")
                    .startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

// A program may hold its lock for days; the lock's age must not let another program take it.
TEST_F(HistoryStoreTest, OldLockOfALiveProcessHolds)
{
    HistoryLock holder(HistoryPath());
    ASSERT_EQ(holder.TryLock(), HistoryLock::Outcome::Acquired);
    QFile lockFile(holder.lockPath());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(
        QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();

    HistoryLock lock(HistoryPath());
    EXPECT_EQ(lock.TryLock(), HistoryLock::Outcome::HeldByAnother);
    EXPECT_EQ(lock.problem(),
        QStringLiteral("the lock %1 is held by process %2 (store_tests)")
            .arg(holder.lockPath())
            .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(QFileInfo::exists(holder.lockPath()));
}

} // namespace

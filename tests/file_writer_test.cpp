// The one writer of every file, and the import's replacement of the history that is built on it:
// each way a write can fail, and what is on disk afterwards.
#include "file_writer.h"

#include "outcome_text.h"
#include "test_files.h"
#include "file_size_limit.h"
#include "fixtures.h"
#include "history_csv.h"
#include "history_store.h"
#include "history_versions.h"
#include "non_root_user.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <thread>

namespace {

const QByteArray newText = "the new text\n";
const QByteArray oldText = "the old text, which is longer\n";

// The kind of the node at `path`, links not followed.
char NodeKind(const QString& path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return '-';
    if (S_ISLNK(info.st_mode))
        return 'l';
    if (S_ISFIFO(info.st_mode))
        return 'p';
    if (S_ISCHR(info.st_mode))
        return 'c';
    if (S_ISDIR(info.st_mode))
        return 'd';
    return 'f';
}

mode_t ModeOf(const QString& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

class FileWriterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    void TearDown() override { SetWriteFault(std::nullopt); }

    QString Path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};

// Every way a write to a regular file can fail leaves the old file whole and no temporary behind,
// and says why; so does a target that cannot be written at all.
TEST_F(FileWriterTest, FailedWriteKeepsTheTargetAndLeavesNothingBehind)
{
    struct Case {
        const char* what;
        std::function<void()> arrange; // run before the write, around it for `during`
        const char* reason;
        bool asNonRootUser = false;
    };
    const auto fault = [](WriteStep step, int error) {
        return [=] { SetWriteFault(WriteFault { step, QStringLiteral("out.txt"), error }); };
    };
    const QString folder = Path("files");
    const QString target = folder + "/out.txt";
    const Case cases[] = {
        { "the disk fills up (a file size limit)", {}, "File too large" },
        { "the temporary cannot be made", fault(WriteStep::Create, ENOSPC),
            "No space left on device" },
        { "a write fails", fault(WriteStep::Write, EIO), "Input/output error" },
        { "the sync fails", fault(WriteStep::Sync, EIO), "Input/output error" },
        { "the close reports a lost write", fault(WriteStep::Close, EDQUOT),
            "Disk quota exceeded" },
        { "the rename fails", fault(WriteStep::Rename, EXDEV), "Invalid cross-device link" },
        { "a read-only folder", [&] { ASSERT_EQ(::chmod(QFile::encodeName(folder), 0555), 0); },
            "Permission denied", true },
        { "a read-only file", [&] { ASSERT_EQ(::chmod(QFile::encodeName(target), 0444), 0); },
            "Permission denied", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(target, oldText);
        if (c.arrange)
            c.arrange();
        GiveToNonRootUser(m_root.path());
        QString problem;
        if (!c.arrange) {
            FileSizeLimit limit(8);
            ASSERT_TRUE(limit.active());
            problem = OutcomeText(WriteFileChecked(target, newText.toStdString()));
        } else if (c.asNonRootUser) {
            AsNonRootUser user;
            problem = OutcomeText(WriteFileChecked(target, newText.toStdString()));
        } else {
            problem = OutcomeText(WriteFileChecked(target, newText.toStdString()));
        }
        SetWriteFault(std::nullopt);
        ::chmod(QFile::encodeName(folder), 0755);
        ::chmod(QFile::encodeName(target), 0644);

        EXPECT_EQ(problem, "cannot write " + target + ": " + c.reason);
        EXPECT_EQ(ReadBytes(target), oldText);
        EXPECT_EQ(Entries(folder), QStringList { "out.txt" });
    }
}

// What a write reaches: a new file, a replaced one (its permission bits kept), the file a link
// leads to (the link stays), and nodes that are written into rather than replaced.
TEST_F(FileWriterTest, WriteReachesTheRightPlace)
{
    WriteBytes(Path("private.txt"), oldText);
    ASSERT_EQ(::chmod(QFile::encodeName(Path("private.txt")), 0600), 0);
    WriteBytes(Path("real.txt"), oldText);
    ASSERT_EQ(::symlink("real.txt", QFile::encodeName(Path("link.txt"))), 0);
    ASSERT_EQ(::symlink("made-by-link.txt", QFile::encodeName(Path("dangling.txt"))), 0);

    struct Case {
        const char* what;
        QString target;
        QString holder; // where the new text is found afterwards
        char kindAfter; // of `target`, links not followed
    };
    const Case cases[] = {
        { "a new file", Path("new.txt"), Path("new.txt"), 'f' },
        { "a file of the owner alone", Path("private.txt"), Path("private.txt"), 'f' },
        { "a link to a file", Path("link.txt"), Path("real.txt"), 'l' },
        { "a link to a name not taken yet", Path("dangling.txt"), Path("made-by-link.txt"), 'l' },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OutcomeText(WriteFileChecked(c.target, newText.toStdString())), "");
        EXPECT_EQ(ReadBytes(c.holder), newText);
        EXPECT_EQ(NodeKind(c.target), c.kindAfter);
    }
    EXPECT_EQ(ModeOf(Path("private.txt")), 0600u);
    EXPECT_EQ(Entries(m_root.path()),
        (QStringList { "dangling.txt", "link.txt", "made-by-link.txt", "new.txt", "private.txt",
            "real.txt" }));
}

TEST_F(FileWriterTest, FifoAndDevicesAreWrittenIntoNeverReplaced)
{
    const QString fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo), 0600), 0);
    QByteArray received;
    std::thread reader([&] { received = ReadBytes(fifo); });
    EXPECT_EQ(OutcomeText(WriteFileChecked(fifo, newText.toStdString())), "");
    reader.join();
    EXPECT_EQ(received, newText);
    EXPECT_EQ(NodeKind(fifo), 'p');

    EXPECT_EQ(OutcomeText(WriteFileChecked("/dev/null", newText.toStdString())), "");
    EXPECT_EQ(NodeKind("/dev/null"), 'c');
    EXPECT_EQ(OutcomeText(WriteFileChecked("/dev/full", newText.toStdString())),
        "cannot write /dev/full: No space left on device");
    EXPECT_EQ(NodeKind("/dev/full"), 'c');
}

TEST_F(FileWriterTest, TargetsThatCannotBeWritten)
{
    ASSERT_TRUE(QDir().mkpath(Path("folder")));
    ASSERT_EQ(::symlink("loop-b", QFile::encodeName(Path("loop-a"))), 0);
    ASSERT_EQ(::symlink("loop-a", QFile::encodeName(Path("loop-b"))), 0);
    struct Case {
        QString target;
        QString reason;
    };
    const Case cases[] = {
        { Path("folder"), "it is a folder" },
        { Path("loop-a"), "Too many levels of symbolic links" },
        { Path("no/such/folder/x"), "No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(OutcomeText(WriteFileChecked(c.target, newText.toStdString())),
            "cannot write " + c.target + ": " + c.reason);
    }
    EXPECT_EQ(Entries(m_root.path()), (QStringList { "folder", "loop-a", "loop-b" }));
    EXPECT_EQ(Entries(Path("folder")), QStringList {});
}

TEST_F(FileWriterTest, SameFileFollowsLinksAndKnowsNamesNotMadeYet)
{
    WriteBytes(Path("a/file"), oldText);
    WriteBytes(Path("a/other"), oldText);
    ASSERT_EQ(::symlink("a/file", QFile::encodeName(Path("link"))), 0);
    ASSERT_EQ(::link(QFile::encodeName(Path("a/file")), QFile::encodeName(Path("hard"))), 0);
    ASSERT_EQ(::symlink("a/unmade", QFile::encodeName(Path("to-unmade"))), 0);
    struct Case {
        QString first;
        QString second;
        bool same;
    };
    const Case cases[] = {
        { Path("a/file"), Path("a/../a/file"), true },
        { Path("a/file"), Path("link"), true },
        { Path("a/file"), Path("hard"), true },
        { Path("a/file"), Path("a/other"), false },
        { Path("a/unmade"), Path("a/./unmade"), true },
        { Path("a/unmade"), Path("to-unmade"), true },
        { Path("a/unmade"), Path("a/file"), false },
        { Path("b/unmade"), Path("a/unmade"), false },
        { "-", "-", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first + " vs " + c.second).toStdString());
        EXPECT_EQ(SameFile(c.first, c.second), c.same);
        EXPECT_EQ(SameFile(c.second, c.first), c.same);
    }
}

// The import's sequence: both temporaries written and synced, the backup's renamed, then the
// history's. A failure at each step leaves exactly what its message says.
class ReplaceHistoryTest : public FileWriterTest {
protected:
    QString HistoryPath() const { return Path("tallgrass/draws.csv"); }
    QString BackupPath() const { return HistoryPath() + ".bak"; }
    QString VersionsPath() const { return Path("tallgrass/versions"); }
};

TEST_F(ReplaceHistoryTest, EachFailurePointSaysWhatHappened)
{
    const QByteArray current = QByteArray::fromStdString(FormatHistoryCsv(BuiltInHistory()));
    const QByteArray oldBackup = QByteArray::fromStdString(FormatHistoryCsv(HistoryEndingWith({})));
    const DrawHistory incoming = HistoryEndingWith({ Draw { { 1, 7, 13, 19, 35 } } }, 400);
    const QByteArray incomingText = QByteArray::fromStdString(FormatHistoryCsv(incoming));
    struct Case {
        WriteStep step;
        const char* file; // the suffix of the failing write's target
        bool backupRenewed;
    };
    const Case cases[] = {
        { WriteStep::Create, ".bak", false },
        { WriteStep::Write, ".bak", false },
        { WriteStep::Sync, ".bak", false },
        { WriteStep::Close, ".bak", false },
        { WriteStep::Create, "draws.csv", false },
        { WriteStep::Write, "draws.csv", false },
        { WriteStep::Sync, "draws.csv", false },
        { WriteStep::Close, "draws.csv", false },
        { WriteStep::Rename, ".bak", false },
        { WriteStep::Rename, "draws.csv", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " step " + std::to_string(static_cast<int>(c.step)));
        WriteBytes(HistoryPath(), current);
        WriteBytes(BackupPath(), oldBackup);
        HistoryLock lock(HistoryPath());
        ASSERT_EQ(lock.TryLock(), HistoryLock::Result::Acquired);
        SetWriteFault(WriteFault { c.step, QString::fromLatin1(c.file), ENOSPC });
        const Outcome done = ReplaceHistoryFile(lock, HistoryPath(), incoming, ImportChange());
        SetWriteFault(std::nullopt);

        EXPECT_EQ(done.kind, OutcomeKind::Failed);
        EXPECT_EQ(done.kept, c.backupRenewed ? Kept::BackupRenewed : Kept::Nothing);
        // The backup is named only where it holds something new.
        EXPECT_EQ(done.backupPath, c.backupRenewed ? BackupPath().toStdString() : "");
        const QString failed = std::string_view(c.file) == ".bak" ? BackupPath() : HistoryPath();
        const QString expected = c.backupRenewed
            ? "cannot write " + failed + ": No space left on device; the backup " + BackupPath()
                + " was renewed and holds the history as it was, and " + HistoryPath()
                + " is unchanged"
            : "cannot write " + failed + ": No space left on device; nothing changed";
        EXPECT_EQ(OutcomeText(done), expected);
        EXPECT_EQ(ReadBytes(HistoryPath()), current);
        EXPECT_EQ(ReadBytes(BackupPath()), c.backupRenewed ? current : oldBackup);
        // The version kept for a change that did not happen is gone with it.
        EXPECT_EQ(Entries(Path("tallgrass")),
            (QStringList { "draws.csv", "draws.csv.bak", "draws.csv.lock" }));
    }
}

// Keeping the version is the change's first write: wherever it fails, the change is not made,
// the history and its backup are as they were, and nothing of the version is left.
TEST_F(ReplaceHistoryTest, AVersionThatCannotBeKeptStopsTheChange)
{
    const QByteArray current = QByteArray::fromStdString(FormatHistoryCsv(BuiltInHistory()));
    const QByteArray oldBackup = QByteArray::fromStdString(FormatHistoryCsv(HistoryEndingWith({})));
    const DrawHistory incoming = HistoryEndingWith({ Draw { { 1, 7, 13, 19, 35 } } }, 400);
    struct Case {
        WriteStep step;
        const char* file; // .csv: the copy (the first such write), .txt: its note
        const char* reason;
    };
    const Case cases[] = {
        { WriteStep::Create, ".csv", "No space left on device" },
        { WriteStep::Write, ".csv", "No space left on device" },
        { WriteStep::Sync, ".csv", "No space left on device" },
        { WriteStep::Close, ".csv", "No space left on device" },
        { WriteStep::Rename, ".csv", "No space left on device" },
        { WriteStep::Create, ".txt", "No space left on device" },
        { WriteStep::Write, ".txt", "No space left on device" },
        { WriteStep::Rename, ".txt", "No space left on device" },
        { WriteStep::SyncFolder, ".txt", "No space left on device" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " step " + std::to_string(static_cast<int>(c.step)));
        WriteBytes(HistoryPath(), current);
        WriteBytes(BackupPath(), oldBackup);
        HistoryLock lock(HistoryPath());
        ASSERT_EQ(lock.TryLock(), HistoryLock::Result::Acquired);
        SetWriteFault(WriteFault { c.step, QString::fromLatin1(c.file), ENOSPC });
        const Outcome done = ReplaceHistoryFile(lock, HistoryPath(), incoming, ImportChange());
        SetWriteFault(std::nullopt);

        EXPECT_EQ(done.kind, OutcomeKind::Failed);
        EXPECT_EQ(done.trouble, Trouble::KeepVersion);
        const QString text = OutcomeText(done);
        EXPECT_TRUE(text.startsWith(
            "cannot keep the history as it was as the version " + VersionsPath() + "/v0001-"))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(": %1; nothing changed").arg(c.reason)))
            << text.toStdString();
        EXPECT_EQ(ReadBytes(HistoryPath()), current);
        EXPECT_EQ(ReadBytes(BackupPath()), oldBackup);
        EXPECT_EQ(Entries(Path("tallgrass")),
            (QStringList { "draws.csv", "draws.csv.bak", "draws.csv.lock" }));
    }
}

// Only the sync of the folder failing leaves the new files whole and in place: the outcome says
// so, not that nothing changed.
TEST_F(ReplaceHistoryTest, UnsyncedFolderLeavesTheNewFilesInPlace)
{
    const QByteArray current = QByteArray::fromStdString(FormatHistoryCsv(BuiltInHistory()));
    const DrawHistory incoming = HistoryEndingWith({}, 300);
    const QByteArray incomingText = QByteArray::fromStdString(FormatHistoryCsv(incoming));
    for (const char* failing : { "draws.csv", ".bak" }) {
        SCOPED_TRACE(failing);
        WriteBytes(HistoryPath(), current);
        SetWriteFault(WriteFault { WriteStep::SyncFolder, QString::fromLatin1(failing), EIO });
        const Outcome done = ReplaceHistoryUnderLock(HistoryPath(), incoming, ImportChange());
        SetWriteFault(std::nullopt);
        EXPECT_EQ(done.kind, OutcomeKind::NotSynced);
        EXPECT_TRUE(done.written());
        EXPECT_EQ(done.backupPath, BackupPath().toStdString());
        const QString synced = std::string_view(failing) == ".bak" ? BackupPath() : HistoryPath();
        EXPECT_EQ(OutcomeText(done),
            "wrote " + synced
                + ", but cannot sync its folder to disk: Input/output error; the history was "
                  "replaced and its backup renewed, but a power cut now could undo that");
        EXPECT_EQ(ReadBytes(HistoryPath()), incomingText);
        EXPECT_EQ(ReadBytes(BackupPath()), current);
    }

    const QString plain = Path("files/out.txt");
    ASSERT_TRUE(QDir().mkpath(Path("files")));
    SetWriteFault(WriteFault { WriteStep::SyncFolder, QStringLiteral("out.txt"), EIO });
    const Outcome written = WriteFileChecked(plain, newText.toStdString());
    SetWriteFault(std::nullopt);
    EXPECT_EQ(written.kind, OutcomeKind::NotSynced);
    EXPECT_EQ(OutcomeText(written),
        "wrote " + plain + ", but cannot sync its folder to disk: Input/output error");
    EXPECT_EQ(ReadBytes(plain), newText);
    EXPECT_EQ(Entries(Path("files")), QStringList { "out.txt" });
}

TEST_F(ReplaceHistoryTest, BackupKeepsTheHistorysPermissions)
{
    const QByteArray current = QByteArray::fromStdString(FormatHistoryCsv(BuiltInHistory()));
    WriteBytes(HistoryPath(), current);
    ASSERT_EQ(::chmod(QFile::encodeName(HistoryPath()), 0600), 0);
    const DrawHistory incoming = HistoryEndingWith({}, 300);

    const Outcome done = ReplaceHistoryUnderLock(HistoryPath(), incoming, ImportChange());
    EXPECT_TRUE(done.ok()) << OutcomeText(done).toStdString();
    EXPECT_EQ(done.backupPath, BackupPath().toStdString());
    EXPECT_EQ(ReadBytes(BackupPath()), current);
    EXPECT_EQ(ReadBytes(HistoryPath()).toStdString(), FormatHistoryCsv(incoming));
    EXPECT_EQ(ModeOf(BackupPath()), 0600u);
    EXPECT_EQ(ModeOf(HistoryPath()), 0600u);
    EXPECT_EQ(Entries(Path("tallgrass")),
        (QStringList { "draws.csv", "draws.csv.bak", "draws.csv.lock", "versions" }));
    // So does the version, copy and note.
    const std::vector<HistoryVersion> versions = ListHistoryVersions(HistoryPath());
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(ReadBytes(versions[0].copyPath), current);
    EXPECT_EQ(ModeOf(versions[0].copyPath), 0600u);
    EXPECT_EQ(ModeOf(versions[0].notePath), 0600u);
}

TEST_F(ReplaceHistoryTest, WithoutAHistoryFileThereIsNoBackup)
{
    const Outcome done = ReplaceHistoryUnderLock(HistoryPath(), BuiltInHistory(), ImportChange());
    EXPECT_TRUE(done.ok());
    EXPECT_EQ(done.backupPath, "");
    EXPECT_EQ(
        Entries(Path("tallgrass")), (QStringList { "draws.csv", "draws.csv.lock", "versions" }));
    // What the program used before there was a file, the built-in history, is the version.
    const std::vector<HistoryVersion> versions = ListHistoryVersions(HistoryPath());
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_TRUE(versions[0].builtIn);
    EXPECT_EQ(ReadBytes(versions[0].copyPath).toStdString(), FormatHistoryCsv(BuiltInHistory()));
}

// The backup and the versions are copies of the history: a symbolic link where they go would
// have the old history written over whatever it leads to. Such a link stops the change, in
// words naming it; nothing is written through it, and the history, the link and the file it
// leads to stay as they were. The history itself may be a link: the file it leads to is
// replaced, and its backup is a file of its own beside the link.
TEST_F(ReplaceHistoryTest, ALinkWhereTheBackupOrTheVersionsGoIsNeverFollowed)
{
    const QByteArray current = QByteArray::fromStdString(FormatHistoryCsv(BuiltInHistory()));
    const DrawHistory incoming = HistoryEndingWith({}, 300);
    const QByteArray victim = "a file of the user's, elsewhere\n";
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere/folder")));
    struct Case {
        const char* what;
        QString link; // made to lead to `to`
        QString to;
    };
    const Case cases[] = {
        { "a link at the backup", BackupPath(), Path("elsewhere/victim.txt") },
        { "a link at the backup to a name not taken", BackupPath(), Path("elsewhere/new.txt") },
        { "a link in place of the versions", VersionsPath(), Path("elsewhere/folder") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(HistoryPath(), current);
        WriteBytes(Path("elsewhere/victim.txt"), victim);
        QFile::remove(BackupPath());
        ASSERT_EQ(::symlink(QFile::encodeName(c.to), QFile::encodeName(c.link)), 0);
        const QStringList before = Entries(Path("tallgrass"));

        const Outcome done = ReplaceHistoryUnderLock(HistoryPath(), incoming, ImportChange());
        EXPECT_EQ(done.kind, OutcomeKind::Failed);
        EXPECT_EQ(done.trouble, Trouble::LinkInPlace);
        EXPECT_EQ(OutcomeText(done),
            c.link + " is a symbolic link (to " + c.to
                + "); it is not followed: remove it and try again; nothing changed");
        EXPECT_EQ(ReadBytes(HistoryPath()), current);
        EXPECT_EQ(ReadBytes(Path("elsewhere/victim.txt")), victim);
        EXPECT_EQ(Entries(Path("elsewhere")), (QStringList { "folder", "victim.txt" }));
        EXPECT_EQ(Entries(Path("elsewhere/folder")), QStringList {});
        EXPECT_EQ(NodeKind(c.link), 'l');
        // No version, no temporary: only the lock is new.
        QStringList after = before;
        if (!after.contains("draws.csv.lock"))
            after << "draws.csv.lock";
        after.sort();
        EXPECT_EQ(Entries(Path("tallgrass")), after);
        ASSERT_TRUE(QFile::remove(c.link));
        // Once the link is gone, the change goes through.
        EXPECT_EQ(
            OutcomeText(ReplaceHistoryUnderLock(HistoryPath(), incoming, ImportChange())), "");
        EXPECT_EQ(NodeKind(BackupPath()), 'f');
        EXPECT_EQ(NodeKind(VersionsPath()), 'd');
        ASSERT_TRUE(QDir(VersionsPath()).removeRecursively());
    }

    // A link named as a version is no version, and pruning leaves it and what it leads to.
    WriteBytes(HistoryPath(), current);
    ASSERT_TRUE(QDir().mkpath(VersionsPath()));
    const QString planted = VersionsPath() + "/v0001-20270103-140215";
    ASSERT_EQ(::symlink(QFile::encodeName(Path("elsewhere/victim.txt")),
                  QFile::encodeName(planted + ".csv")),
        0);
    WriteBytes(planted + ".txt", "kept: 2027-01-03T14:02:15+00:00\nchange: undo\n");
    EXPECT_TRUE(ListHistoryVersions(HistoryPath()).empty());
    EXPECT_EQ(OutcomeText(ReplaceHistoryUnderLock(HistoryPath(), incoming, ImportChange())), "");
    const std::vector<HistoryVersion> versions = ListHistoryVersions(HistoryPath());
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].number, 2);
    EXPECT_EQ(NodeKind(planted + ".csv"), 'l');
    EXPECT_EQ(ReadBytes(Path("elsewhere/victim.txt")), victim);

    // The history as a link: the file it leads to is replaced, the backup made beside the link.
    ASSERT_TRUE(QDir(Path("tallgrass")).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(Path("tallgrass")));
    WriteBytes(Path("elsewhere/draws.csv"), current);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(Path("elsewhere/draws.csv")), QFile::encodeName(HistoryPath())),
        0);
    EXPECT_EQ(OutcomeText(ReplaceHistoryUnderLock(HistoryPath(), incoming, ImportChange())), "");
    EXPECT_EQ(NodeKind(HistoryPath()), 'l');
    EXPECT_EQ(ReadBytes(Path("elsewhere/draws.csv")).toStdString(), FormatHistoryCsv(incoming));
    EXPECT_EQ(NodeKind(BackupPath()), 'f');
    EXPECT_EQ(ReadBytes(BackupPath()), current);
}

// The staged writer itself: where links are refused, a link at the name, or in place of the
// folder where that is refused too, is never written through, and no temporary is left.
TEST_F(FileWriterTest, StagedWritesRefuseLinksWhereAsked)
{
    WriteBytes(Path("real/victim.txt"), oldText);
    ASSERT_EQ(::symlink("real/victim.txt", QFile::encodeName(Path("link.txt"))), 0);
    ASSERT_EQ(::symlink("real", QFile::encodeName(Path("linked"))), 0);
    struct Case {
        const char* what;
        QString target;
        LinkRule links;
        QString link; // the link the refusal names; empty: the write goes through
        QString holder; // where the new text is then
    };
    const Case cases[] = {
        { "a link at the name", Path("link.txt"), LinkRule::Refuse, Path("link.txt"), {} },
        { "a link at the name, the folder checked too", Path("link.txt"),
            LinkRule::RefuseHereAndInFolder, Path("link.txt"), {} },
        { "a link in place of the folder", Path("linked/new.txt"), LinkRule::RefuseHereAndInFolder,
            Path("linked"), {} },
        { "a folder reached through a link, where only the name is checked", Path("linked/new.txt"),
            LinkRule::Refuse, {}, Path("real/new.txt") },
        { "a link followed", Path("link.txt"), LinkRule::Follow, {}, Path("real/victim.txt") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Path("real/victim.txt"), oldText);
        StagedFile file;
        Outcome staged = file.Stage(c.target, newText.toStdString(), std::nullopt, c.links);
        if (staged.ok())
            staged = file.Commit();
        if (c.link.isEmpty()) {
            EXPECT_EQ(OutcomeText(staged), "");
            EXPECT_EQ(ReadBytes(c.holder), newText);
            QFile::remove(Path("real/new.txt"));
        } else {
            EXPECT_EQ(staged.trouble, Trouble::LinkInPlace);
            EXPECT_EQ(staged.path, c.link.toStdString());
            EXPECT_EQ(ReadBytes(Path("real/victim.txt")), oldText);
        }
        EXPECT_EQ(Entries(Path("real")), QStringList { "victim.txt" });
        EXPECT_EQ(Entries(m_root.path()), (QStringList { "link.txt", "linked", "real" }));
    }
}

TEST_F(ReplaceHistoryTest, NothingIsWrittenWithoutTheLock)
{
    WriteBytes(HistoryPath(), "current\n");
    HistoryLock holder(HistoryPath());
    ASSERT_EQ(holder.TryLock(), HistoryLock::Result::Acquired);
    const Outcome done = ReplaceHistoryUnderLock(HistoryPath(), BuiltInHistory(), ImportChange());
    EXPECT_EQ(done.kind, OutcomeKind::Refused);
    EXPECT_EQ(done.trouble, Trouble::LockHeld);
    const QString message = OutcomeText(done);
    EXPECT_TRUE(message.startsWith("the lock " + holder.lockPath() + " is held by process "))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith("; close that program and try again; nothing changed"))
        << message.toStdString();

    HistoryLock other(Path("elsewhere/draws.csv"));
    ASSERT_EQ(other.TryLock(), HistoryLock::Result::Acquired);
    const Outcome notOurs
        = ReplaceHistoryFile(other, HistoryPath(), BuiltInHistory(), ImportChange());
    EXPECT_EQ(notOurs.kind, OutcomeKind::Refused);
    EXPECT_EQ(
        OutcomeText(notOurs), "the history " + HistoryPath() + " is not locked; nothing changed");
    EXPECT_EQ(ReadBytes(HistoryPath()), "current\n");
    EXPECT_EQ(Entries(Path("tallgrass")), (QStringList { "draws.csv", "draws.csv.lock" }));
}

TEST_F(FileWriterTest, OnlyTheWritersOwnTemporariesAreRemoved)
{
    const QString history = Path("tallgrass/draws.csv");
    const QStringList ours { "draws.csv.tmp-a1B2c3", "draws.csv.bak.tmp-ZZZZZZ" };
    const QStringList others { "draws.csv", "draws.csv.bak", "draws.csv.tmp-abc",
        "draws.csv.tmp-abcdefg", "draws.csv.tmp-ab.def", "draws.csv.invalid-20240101-000000",
        "notes.txt", "x.tmp-a1B2c3" };
    for (const QString& name : ours + others)
        WriteBytes(Path("tallgrass/") + name, "x");
    for (const QString& name : ours)
        EXPECT_TRUE(
            IsTemporaryOf(name.startsWith("draws.csv.bak") ? history + ".bak" : history, name));

    EXPECT_EQ(RemoveLeftoverTemporaries(history), 2);
    QStringList left = others;
    left.sort();
    EXPECT_EQ(Entries(Path("tallgrass")), left);
}

} // namespace

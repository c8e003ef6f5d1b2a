// What tallgrass-cli writes, run as scripts run it: every writing command against a full disk, a
// read-only folder, a FIFO, stdout, and the user's history itself; stdout that cannot be written;
// and import against each way it can fail. The files are looked at afterwards, not only the
// exit status.
#include "cli_commands.h"
#include "draw_history.h"
#include "file_writer.h"
#include "test_files.h"
#include "history_csv.h"
#include "history_lock.h"
#include "non_root_user.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace {

// Runs the writing commands of tallgrass-cli where writes fail or lead to unusual targets, then
// reads files, folders, links and permissions to see what is left. CliWriteTest::Run builds the
// command line, behind prlimit or setpriv where asked, and RunOnFullDisk moves a run onto a file
// system without room and copies its content back out. WritingCommandTest repeats its tests for
// history export and render, while the other tests look at stdout, stdin, import, its lock and the
// place of the history. The last one calls the commands inside this process, because a fault set
// here would not reach a child.
struct Ran {
    int status = -1;
    QByteArray out;
    QString err;
};

// The defaults run the command as the current user, without a limit, on the fixture's data folder.
// Some import cases fill the fields by position, so their order matters: { true, 0, {}, {} } sets
// asNonRootUser alone.
struct RunOptions {
    bool asNonRootUser = false; // as root: run as nobody, so that permission bits count
    qint64 fileSizeLimit = 0; // bytes, through prlimit; 0 for none
    QString stdoutFile; // where stdout goes; empty: read by the test
    QString dataHome; // XDG_DATA_HOME; empty: the fixture's
};

// Finds out by trying. unshare -m gives the shell a mount namespace of its own, so the probe's
// mount ends with that process. The answer is false where the right to mount or the unshare
// program is missing, and RunOnFullDisk then uses a file size limit.
bool FileSystemsCanBeMounted()
{
    // A static local is initialised once, so the probe runs at the first call and its answer holds
    // for the rest of the test process.
    static const bool mountable = [] {
        QTemporaryDir probe;
        QProcess process;
        // The "sh" after the script becomes $0 and the folder $1, so the shell receives the path
        // as an argument and does not parse it as script text.
        process.start(QStringLiteral("unshare"),
            { "-m", "sh", "-c", R"(mount -t tmpfs -o size=16k tg-probe "$1")", "sh",
                probe.path() });
        // waitForFinished is also false when the program could not be started, so the exit status
        // and code are read only for a process that has ended.
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }();
    return mountable;
}

// Each test starts with an empty data folder and an empty folder for its other files.
// m_builtInText serves both as a valid history to put in place and as the output to expect.
class CliWriteTest : public testing::Test {
protected:
    // A fatal failure here keeps googletest from running the test body, which would otherwise work
    // with invalid folders.
    void SetUp() override
    {
        ASSERT_TRUE(m_dataHome.isValid() && m_files.isValid());
        m_builtInText = QByteArray::fromStdString(FormatHistoryCsv(BuiltInHistory()));
    }

    // Builds the command from the outside in: prlimit, then setpriv, then tallgrass-cli with its
    // arguments. Each wrapper replaces itself with the rest of the command, and the limit and the
    // user id carry over, so the exit code and the output read here are those of tallgrass-cli.
    Ran Run(const QStringList& arguments, const RunOptions& options = {}) const
    {
        QStringList command;
        // The limit applies to regular files that the command writes, not to the pipes through
        // which the test reads its output.
        if (options.fileSizeLimit > 0)
            command << "prlimit" << QStringLiteral("--fsize=%1").arg(options.fileSizeLimit);
        // Root is not held back by permission bits, so a folder with mode 0555 would stop nothing.
        // The folders are given to the other user before the switch, and a test that already runs
        // as an ordinary user needs neither step.
        if (options.asNonRootUser && geteuid() == 0) {
            GiveToNonRootUser(m_dataHome.path());
            GiveToNonRootUser(m_files.path());
            command << "setpriv"
                    << "--reuid=65534"
                    << "--regid=65534"
                    << "--clear-groups";
        }
        command << QStringLiteral(TG_CLI_PATH) << arguments;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"),
            options.dataHome.isEmpty() ? m_dataHome.path() : options.dataHome);
        process.setProcessEnvironment(environment);
        // With stdout sent to a file, QProcess has nothing to read from it and Ran::out comes back
        // empty.
        if (!options.stdoutFile.isEmpty())
            process.setStandardOutputFile(options.stdoutFile);
        // start() takes the list by const reference, so it sees the list after takeFirst() has
        // removed the program, whichever argument is evaluated first.
        process.start(command.takeFirst(), command);
        EXPECT_TRUE(process.waitForFinished(30000));
        return { process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError()) };
    }

    // Runs the command on a file system that is full: a tmpfs filled up where mounting works
    // (the files of `before` copied in first), else a file size limit. `disk` in the arguments
    // stands for the folder of that file system; `after` receives what it holds once the command
    // has ended. Returns the outcome and, in `reason`, what a write there fails with.
    Ran RunOnFullDisk(const QStringList& arguments, const QString& before, const QString& after,
        QString& reason, const QString& dataHomeOnDisk = {}) const
    {
        // Where mounting works this folder is just the mount point, otherwise the command works in
        // it directly. It is deleted on return in both cases, which is why the content has to be
        // copied to `after`.
        QTemporaryDir disk;
        QStringList substituted;
        // The path is known only now, so callers write @DISK@. The copy is needed because
        // replace() changes the string it is called on.
        for (const QString& argument : arguments)
            substituted << QString(argument).replace(QStringLiteral("@DISK@"), disk.path());
        // When dataHomeOnDisk is empty, the history stays in the fixture's folder and only paths
        // among the arguments lead to the full disk. The import test passes "@DISK@/data" to put
        // the history itself there.
        const QString dataHome = dataHomeOnDisk.isEmpty()
            ? m_dataHome.path()
            : QString(dataHomeOnDisk).replace(QStringLiteral("@DISK@"), disk.path());
        if (!FileSystemsCanBeMounted()) {
            // A file size limit fails with another error than a full tmpfs does, so callers
            // compare messages with `reason` and not with a fixed text.
            reason = QStringLiteral("File too large");
            // The "/." copies the content of the folder, hidden files included, instead of the
            // folder itself. cp is started directly, not through Run, so the limit does not apply
            // to it.
            EXPECT_EQ(QProcess::execute("cp", { "-a", before + "/.", disk.path() }), 0);
            RunOptions options;
            // One byte is the smallest limit that can be asked for, since Run takes 0 as no limit.
            options.fileSizeLimit = 1;
            options.dataHome = dataHome;
            const Ran outcome = Run(substituted, options);
            EXPECT_EQ(QProcess::execute("cp", { "-a", disk.path() + "/.", after }), 0);
            return outcome;
        }
        reason = QStringLiteral("No space left on device");
        // Copies `before` in while there is room, then fills the rest: 1 MiB cannot fit into 256
        // KiB, so head is expected to fail and its status is ignored. "set +e" lets the script go
        // on when the command fails, to record its status. The command's output goes to `after`,
        // off the full disk. The filler is removed before the copy back, and that copy has to
        // happen inside the script, because the mount is not visible outside its namespace.
        const char* script = R"(
            set -eu
            disk=$1 before=$2 after=$3 dataHome=$4
            shift 4
            mount -t tmpfs -o size=256k tg-full "$disk"
            cp -a "$before/." "$disk/"
            head -c 1M /dev/zero >"$disk/filler" 2>/dev/null || true
            set +e
            XDG_DATA_HOME=$dataHome "$@" >"$after/.stdout" 2>"$after/.stderr"
            echo $? >"$after/.status"
            rm "$disk/filler"
            cp -a "$disk/." "$after/")";
        QProcess process;
        // The first four arguments after "sh" are the folders. After "shift 4", "$@" is
        // tallgrass-cli with its own arguments, each kept whole.
        process.start(QStringLiteral("unshare"),
            QStringList { "-m", "sh", "-c", script, "sh", disk.path(), before, after, dataHome,
                QStringLiteral(TG_CLI_PATH) }
                + substituted);
        EXPECT_TRUE(process.waitForFinished(30000));
        // This is the exit code of the script, that is, of its last cp. The command's own status
        // is read from the .status file.
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        Ran outcome { ReadBytes(after + "/.status").trimmed().toInt(),
            ReadBytes(after + "/.stdout"), QString::fromUtf8(ReadBytes(after + "/.stderr")) };
        // Takes the script's own records away, so that `after` holds just what was on the disk.
        for (const char* name : { "/.status", "/.stdout", "/.stderr" })
            QFile::remove(after + name);
        return outcome;
    }

    QString File(const QString& name) const { return m_files.filePath(name); }
    QString UserHistoryPath() const { return m_dataHome.filePath("tallgrass/draws.csv"); }

    QTemporaryDir m_dataHome;
    QTemporaryDir m_files;
    QByteArray m_builtInText;
};

// The commands that write a file, each with what it writes.
struct WritingCommand {
    // Also used in the expected hint, "Try 'tallgrass-cli history export --help'.", so it must be
    // spelled as the command is typed.
    const char* name;
    QStringList arguments; // before --history / --builtin and --out
    const char* extension;
};
// googletest finds this function through the namespace of the type and shows the command's name in
// its messages, instead of the bytes of the struct.
void PrintTo(const WritingCommand& command, std::ostream* stream)
{
    *stream << command.name;
}

// Each entry goes through all the TEST_P tests below. A new one also needs a name of its own where
// the suite is instantiated.
const WritingCommand writingCommands[] = {
    { "history export", { "history", "export" }, ".csv" },
    { "render", { "render", "main" }, ".png" },
};

class WritingCommandTest : public CliWriteTest, public testing::WithParamInterface<WritingCommand> {
protected:
    // What the command writes with the built-in history, as it writes it to stdout.
    QByteArray Expected() const
    {
        // The program's own stdout is the reference for the other targets. Whether that content is
        // right is checked apart, for the export against m_builtInText.
        const Ran outcome = Run(GetParam().arguments + QStringList { "--builtin", "--out", "-" });
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        return outcome.out;
    }
    // Gives a base name the command's own ending, so "link" becomes link.csv or link.png.
    QString Name(const QString& base) const { return File(base + GetParam().extension); }
};

// Targets that are not regular files have to be written into and stay what they are. Writing a
// temporary file and renaming it over the target would put a regular file in the place of the FIFO
// or the device, which the lstat checks would show.
TEST_P(WritingCommandTest, StdoutFifoAndDeviceAreWrittenInto)
{
    const QByteArray expected = Expected();
    if (std::string_view(GetParam().name) == "history export") {
        EXPECT_EQ(expected, m_builtInText);
    } else {
        EXPECT_TRUE(expected.startsWith("\x89PNG\r\n\x1a\n"));
    }

    // A FIFO of any name, written into while a reader takes what comes.
    const QString fifo = File("pipe.any");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo), 0600), 0);
    QByteArray received;
    // Opening a FIFO for reading waits until a writer opens it, so the reader needs its own thread
    // while this one runs the command. `received` may be used only after join().
    std::thread reader([&] { received = ReadBytes(fifo); });
    const Ran intoFifo = Run(GetParam().arguments + QStringList { "--builtin", "--out", fifo });
    reader.join();
    EXPECT_EQ(intoFifo.status, 0) << intoFifo.err.toStdString();
    EXPECT_EQ(received, expected);
    struct stat info { };
    // lstat does not follow links, so a link put in the place of the FIFO would be noticed too.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    // A pipe reached through the links of /dev/stdout.
    const Ran intoPipe
        = Run(GetParam().arguments + QStringList { "--builtin", "--out", "/dev/stdout" });
    EXPECT_EQ(intoPipe.status, 0) << intoPipe.err.toStdString();
    EXPECT_EQ(intoPipe.out, expected);

    const Ran intoNull
        = Run(GetParam().arguments + QStringList { "--builtin", "--out", "/dev/null" });
    EXPECT_EQ(intoNull.status, 0) << intoNull.err.toStdString();
    // Matters most when the tests run as root, who has the right to replace the device with a
    // file.
    ASSERT_EQ(::lstat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));

    const Ran intoFull
        = Run(GetParam().arguments + QStringList { "--builtin", "--out", "/dev/full" });
    // /dev/full can be opened like any device but fails each write for lack of space, so the
    // command learns of the failure only from the write itself.
    EXPECT_EQ(intoFull.status, 1);
    EXPECT_EQ(intoFull.err, "tallgrass-cli: cannot write /dev/full: No space left on device\n");
}

// A write that fails says why, exits 1, and leaves the old file whole and nothing beside it.
TEST_P(WritingCommandTest, FailedWriteKeepsTheOldFile)
{
    // Neither CSV nor PNG, so a partly or fully written new file could not be taken for the old
    // one.
    const QByteArray old = "the old file\n";
    {
        SCOPED_TRACE("a full disk");
        QTemporaryDir before;
        QTemporaryDir after;
        const QString name = QStringLiteral("out") + GetParam().extension;
        WriteBytes(before.filePath(name), old);
        QString reason;
        const Ran outcome = RunOnFullDisk(
            GetParam().arguments + QStringList { "--builtin", "--out", "@DISK@/" + name },
            before.path(), after.path(), reason);
        EXPECT_EQ(outcome.status, 1);
        // The disk's folder has a random name that the caller does not learn, so the beginning and
        // the end of the message are compared without the path between them.
        EXPECT_TRUE(outcome.err.startsWith("tallgrass-cli: cannot write "))
            << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.endsWith("/" + name + ": " + reason + "\n"))
            << outcome.err.toStdString();
        EXPECT_EQ(ReadBytes(after.filePath(name)), old);
        EXPECT_EQ(Entries(after.path()), QStringList { name });
    }
    {
        SCOPED_TRACE("a read-only folder");
        const QString folder = File("read-only");
        const QString target = folder + "/out" + GetParam().extension;
        // The old file has to be written before the folder loses its write permission.
        WriteBytes(target, old);
        // Mode 0555 forbids creating or renaming names in the folder but leaves the old file
        // itself writable. The expected refusal therefore means that the command does not fall
        // back to overwriting the file in place.
        ASSERT_EQ(::chmod(QFile::encodeName(folder), 0555), 0);
        RunOptions options;
        options.asNonRootUser = true;
        // The folder gets its write permission back right after the run and before the checks, so
        // the temporary folder can be deleted whatever their result.
        const Ran outcome
            = Run(GetParam().arguments + QStringList { "--builtin", "--out", target }, options);
        ::chmod(QFile::encodeName(folder), 0755);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tallgrass-cli: cannot write " + target + ": Permission denied\n");
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_EQ(Entries(folder), QStringList { QFileInfo(target).fileName() });
    }
}

// Only the program's saves and import write the user's history: --out that reaches it, its
// backup, its lock, the name of one of its temporaries or the history being read is a usage
// error, and nothing is written, also while the program holds the lock.
TEST_P(WritingCommandTest, OutNeverReachesTheHistory)
{
    const QString user = UserHistoryPath();
    const QString mine = File("mine.csv");
    WriteBytes(mine, m_builtInText);
    WriteBytes(user + ".bak", m_builtInText);
    // The user's history does not exist yet, so this link leads nowhere at first, which symlink
    // allows. The cases put the file in place or take it away as they need.
    ASSERT_EQ(::symlink(QFile::encodeName(user), QFile::encodeName(Name("link"))), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(user + ".bak"), QFile::encodeName(Name("backup"))), 0);
    // The common ending of the messages about the history, its backup and its versions. Those
    // about the lock, a temporary name and the history being read do not have it.
    const QString only
        = "; only the analyzer, 'history import', 'history merge' and 'history undo' write it";
    const QString versions = m_dataHome.path() + "/tallgrass/versions";
    struct Case {
        const char* what;
        QStringList history; // the history options
        QString out;
        QString message;
        // Decides whether draws.csv is written or removed before the run. It must be there, or not
        // be there, in the same way afterwards.
        bool userFileExists;
    };
    // The links and the path with ".." reach the history under another name, so comparing the
    // spelling of paths would not be enough. In the first link case the user's history is also the
    // one being read, and the message still calls it the user's history file, so that reason comes
    // before "the history being read".
    const Case cases[] = {
        { "the user's history, not made yet", {}, user,
            "--out " + user + " is the user's history file " + user + only, false },
        { "the user's history", { "--builtin" }, user,
            "--out " + user + " is the user's history file " + user + only, true },
        { "a link to the user's history", {}, Name("link"),
            "--out " + Name("link") + " is the user's history file " + user + only, true },
        { "the user's history by another spelling", { "--builtin" },
            m_dataHome.path() + "/tallgrass/../tallgrass/draws.csv",
            "--out " + m_dataHome.path()
                + "/tallgrass/../tallgrass/draws.csv is the user's "
                  "history file "
                + user + only,
            true },
        { "a link to the user's backup", {}, Name("backup"),
            "--out " + Name("backup") + " is the backup of the user's history, " + user + ".bak"
                + only,
            true },
        { "the folder of the versions, not made yet", { "--builtin" }, versions,
            "--out " + versions + " is the folder of the versions of the user's history, "
                + versions + only,
            true },
        { "a file in the folder of the versions", { "--builtin" },
            versions + "/v0001-20270103-140215.csv",
            "--out " + versions
                + "/v0001-20270103-140215.csv is in the folder of the versions of the user's "
                  "history, "
                + versions + only,
            true },
        { "the lock the program holds", { "--builtin" }, user + ".lock",
            "--out " + user + ".lock is the lock of the user's history, " + user + ".lock", true },
        { "a name of the history's temporaries, which the program removes", { "--builtin" },
            user + ".bak.tmp-ABC123",
            "--out " + user
                + ".bak.tmp-ABC123 is named as a temporary file of the user's history, which the "
                  "analyzer removes at its start",
            true },
        { "the history being read", { "--history", mine }, mine,
            "--out " + mine + " is the history being read (" + mine + ")", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.userFileExists)
            WriteBytes(user, m_builtInText);
        else
            QFile::remove(user);
        // As if the program ran: it holds the lock.
        HistoryLock program(user);
        ASSERT_EQ(program.TryLock(), HistoryLock::Result::Acquired);
        const Ran outcome = Run(GetParam().arguments + c.history + QStringList { "--out", c.out });
        // Status 2 with the reason about --out, not the status 1 that an import gives for a held
        // lock: the target is refused without needing the lock.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err,
            "tallgrass-cli: " + c.message + "\nTry 'tallgrass-cli " + GetParam().name
                + " --help'.\n");
        // For the history not made yet, this shows that the refused command did not create it.
        EXPECT_EQ(QFileInfo::exists(user), c.userFileExists);
        if (c.userFileExists) {
            EXPECT_EQ(ReadBytes(user), m_builtInText);
        }
        EXPECT_EQ(ReadBytes(user + ".bak"), m_builtInText);
        EXPECT_EQ(ReadBytes(mine), m_builtInText);
        // A rename over the link would have left a regular file here.
        EXPECT_TRUE(QFileInfo(Name("link")).isSymLink());
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, WritingCommandTest, testing::ValuesIn(writingCommands),
    [](const testing::TestParamInfo<WritingCommand>& command) {
        // Test names must be unique and made of letters, digits and underscores, so "history
        // export" cannot be used as it stands. Whatever is not "render" is named HistoryExport, so
        // a third command needs its own branch.
        return std::string(command.param.name) == "render" ? "Render" : "HistoryExport";
    });

// Every write to stdout is checked, and so are its flush and its close.
TEST_F(CliWriteTest, StdoutThatCannotBeWrittenFailsTheCommand)
{
    WriteBytes(File("good.csv"), m_builtInText);
    // CSV, JSON, PNG, a report and help texts all have to pass the same check. Output as short as
    // that of --version can stay in a buffer until the flush, so the error may not show before
    // then.
    const QStringList commands[] = {
        { "history", "export", "--builtin" },
        { "analyze", "main", "--builtin" },
        { "render", "main", "--builtin", "--out", "-" },
        { "history", "check", File("good.csv") },
        { "--help" },
        { "--version" },
        { "history", "--help" },
        { "analyze", "--help" },
    };
    for (const QStringList& arguments : commands) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        RunOptions options;
        // The device opens without an error, so a command that ignored the results of its writes
        // would end with status 0.
        options.stdoutFile = QStringLiteral("/dev/full");
        const Ran outcome = Run(arguments, options);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tallgrass-cli: cannot write to stdout: No space left on device\n");
    }

    // The report of a change already made fails too, but does not deny the change.
    WriteBytes(File("new.txt"), "1997-03-01,5,7,24,27,35\n");
    // The order matters: the import creates the user's history with 371 draws, and the merge adds
    // the draw of new.txt, dated 1997-03-01, the next one after 1997-02-26, which makes 372.
    const struct {
        QStringList arguments;
        const char* change;
        int totalDraws;
    } changes[] = {
        { { "history", "import", File("good.csv") }, "imported", 371 },
        { { "history", "merge", File("new.txt") }, "merged", 372 },
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        RunOptions options;
        options.stdoutFile = QStringLiteral("/dev/full");
        const Ran outcome = Run(c.arguments, options);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err,
            QStringLiteral("tallgrass-cli: cannot write to stdout: No space left on device; the "
                           "history was %1 all the same\n")
                .arg(QLatin1String(c.change)));
        // Status 1 alone would suggest that nothing happened, so the file is read back to prove
        // the change.
        const QByteArray written = ReadBytes(UserHistoryPath());
        const HistoryParseResult read = ParseHistoryCsv(written.toStdString(), 1);
        ASSERT_TRUE(read.history) << written.toStdString();
        EXPECT_EQ(read.history->totalDraws(), c.totalDraws);
    }
}

// A stdout that the caller closed is not mistaken for the next file the command opens.
TEST_F(CliWriteTest, ClosedStdoutFailsTheCommand)
{
    // The system gives a newly opened file the lowest free descriptor, so with stdout closed the
    // next file could get number 1 and receive the output. The error has to be reported instead.
    QProcess process;
    // The shell closes stdout with ">&-" and then replaces itself with the program, so the exit
    // code and stderr are the program's own. The second "sh" is $0, and what follows it is "$@".
    process.start(QStringLiteral("sh"),
        { "-c", R"(exec "$@" >&-)", "sh", QStringLiteral(TG_CLI_PATH), "history", "export",
            "--builtin" });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError(),
        "tallgrass-cli: cannot write to stdout: Bad file descriptor\n");
}

// Feeds the same CSV through stdin to a command that reports on it and to one that writes it out
// again. The report names its source "-", and the export must return the input byte for byte.
TEST_F(CliWriteTest, DashReadsStdin)
{
    const QString good = File("good.csv");
    WriteBytes(good, m_builtInText);
    for (const QStringList& arguments : { QStringList { "history", "check", "-" },
             QStringList { "history", "export", "--history", "-" } }) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // The process is set up here because Run has no option for redirecting stdin.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome.path());
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(good);
        process.start(QStringLiteral(TG_CLI_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QByteArray out = process.readAllStandardOutput();
        if (arguments[1] == "check") {
            EXPECT_TRUE(out.startsWith("-: 371 draws, 1993-04-17 to 1997-02-26\nThe history ends "
                                       "with draw 371, "))
                << out.toStdString();
        } else {
            EXPECT_EQ(out, m_builtInText);
        }
    }
}

// Import writes and syncs both temporaries before it renames either: however it fails, the
// history and its backup are as they were, byte for byte, and it says so.
TEST_F(CliWriteTest, FailedImportChangesNothing)
{
    // The current history has 371 draws, the backup 300 and the incoming file 600, so a file that
    // ends up with the content of another shows in the comparison of bytes.
    const QByteArray history = m_builtInText;
    std::vector<Draw> archive = BuiltInHistory().Archive();
    archive.resize(300);
    const QByteArray backup
        = QByteArray::fromStdString(FormatHistoryCsv(*DrawHistory::FromArchive(archive)));
    archive = BuiltInHistory().Archive();
    // resize() adds the same draw 229 times, which makes the incoming text clearly longer than the
    // current one. The size limit in the first case depends on that.
    archive.resize(600, Draw { { 3, 6, 9, 12, 15 } });
    const QByteArray incoming
        = QByteArray::fromStdString(FormatHistoryCsv(*DrawHistory::FromArchive(archive)));
    const QString source = File("incoming.csv");
    WriteBytes(source, incoming);
    const QString folder = m_dataHome.filePath("tallgrass");
    const QString lockPath = UserHistoryPath() + ".lock";

    // Lives outside the cases so that the lock taken by one of them is still held while the
    // command runs. It is reset at the end of each round, before the next one deletes the folder.
    std::unique_ptr<HistoryLock> holder;
    struct Case {
        const char* what;
        // Called once the round's files are in place. It may be empty, and calling an empty
        // std::function would throw, so the loop tests it first.
        std::function<void()> arrange;
        RunOptions options;
        QString message;
    };
    // In the first case the limit is the size of the current history plus 100 bytes: its copy for
    // the backup fits, the incoming 600 draws do not, so the import fails with the backup's
    // temporary already written. A read-only draws.csv would not stop a rename, which needs rights
    // on the folder and not on the file, so the program has to refuse by itself.
    const Case cases[] = {
        { "room for the backup only (a file size limit)", {},
            { false, history.size() + 100, {}, {} },
            "cannot write " + UserHistoryPath() + ": File too large; nothing changed" },
        { "a read-only draws.csv",
            [&] { ASSERT_EQ(::chmod(QFile::encodeName(UserHistoryPath()), 0444), 0); },
            { true, 0, {}, {} },
            "cannot write " + UserHistoryPath() + ": Permission denied; nothing changed" },
        { "a read-only data folder",
            [&] { ASSERT_EQ(::chmod(QFile::encodeName(folder), 0555), 0); }, { true, 0, {}, {} },
            "cannot take the lock " + lockPath + ": Permission denied; nothing changed" },
        { "the analyzer holds the lock",
            [&] {
                // The test process takes the lock itself, which is why the expected message holds
                // its own process id and the name cli_write_tests.
                holder = std::make_unique<HistoryLock>(UserHistoryPath());
                ASSERT_EQ(holder->TryLock(), HistoryLock::Result::Acquired);
            },
            {},
            QStringLiteral("the lock %1 is held by process %2 (cli_write_tests); close that "
                           "program and try again; nothing changed")
                .arg(lockPath)
                .arg(::getpid()) },
        { "a folder where the lock belongs", [&] { ASSERT_TRUE(QDir().mkpath(lockPath)); }, {},
            "cannot take the lock " + lockPath
                + ": it is a folder, not a lock file; nothing "
                  "changed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A round may leave a lock file, or a folder in its place, so each one starts from
        // nothing. In the first round there is no folder yet, which counts as success.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        WriteBytes(UserHistoryPath(), history);
        WriteBytes(UserHistoryPath() + ".bak", backup);
        if (c.arrange)
            c.arrange();
        // Listed after `arrange`, so that what the case made itself, such as the folder at the
        // lock's path, is not taken for something the command left.
        QStringList entries = Entries(folder);
        // The two chmod calls that follow undo the case's permissions before the checks, so the
        // next round can delete the folder and write its files again.
        const Ran outcome = Run({ "history", "import", source }, c.options);
        ::chmod(QFile::encodeName(folder), 0755);
        ::chmod(QFile::encodeName(UserHistoryPath()), 0644);

        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, "tallgrass-cli: " + c.message + "\n");
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(ReadBytes(UserHistoryPath()), history);
        EXPECT_EQ(ReadBytes(UserHistoryPath() + ".bak"), backup);
        // Nothing is made but the lock file, which stays once made.
        QStringList made = Entries(folder);
        // The lock file is added only if the command made it. Where it was there before, it is
        // already in the list and must not be counted twice.
        if (!entries.contains("draws.csv.lock") && made.contains("draws.csv.lock"))
            entries.append("draws.csv.lock");
        // Lists are compared element by element, and appending may have broken the order.
        entries.sort();
        EXPECT_EQ(made, entries);
        holder.reset();
    }
    {
        SCOPED_TRACE("a full disk");
        QTemporaryDir before;
        QTemporaryDir after;
        // Here the data folder itself lies on the full disk, while the file to import stays in the
        // fixture's folder and can still be read.
        WriteBytes(before.filePath("data/tallgrass/draws.csv"), history);
        WriteBytes(before.filePath("data/tallgrass/draws.csv.bak"), backup);
        QString reason;
        const Ran outcome = RunOnFullDisk(
            { "history", "import", source }, before.path(), after.path(), reason, "@DISK@/data");
        EXPECT_EQ(outcome.status, 1);
        // With no room at all the import already fails at the backup, the first file it writes.
        // With the size limit above, it gets one file further and fails at draws.csv.
        EXPECT_TRUE(outcome.err.endsWith("draws.csv.bak: " + reason + "; nothing changed\n"))
            << outcome.err.toStdString();
        EXPECT_EQ(ReadBytes(after.filePath("data/tallgrass/draws.csv")), history);
        EXPECT_EQ(ReadBytes(after.filePath("data/tallgrass/draws.csv.bak")), backup);
        // The lock file stays, as in the cases above, but there is no "versions" folder, which a
        // successful import does leave.
        EXPECT_EQ(Entries(after.filePath("data/tallgrass")),
            (QStringList { "draws.csv", "draws.csv.bak", "draws.csv.lock" }));
    }
}

// A lock file that no live process holds does not stop an import; the backup keeps the
// history's own permissions.
TEST_F(CliWriteTest, ImportTakesOverAStaleLock)
{
    const QString lockPath = UserHistoryPath() + ".lock";
    // Empty, not a number, an id beyond those in use, and 1, the id of a process that is running.
    // The last one shows that a live id written in the file is not enough for the lock to count as
    // held.
    const QByteArray contents[] = { "", "garbage\n", "999999999\ntallgrass\nhost\n", "1\ninit\n" };
    for (const QByteArray& content : contents) {
        SCOPED_TRACE(content.toStdString());
        WriteBytes(UserHistoryPath(), m_builtInText);
        // Narrower than the mode a new file usually gets, so the check of the backup below shows
        // that the mode was carried over and did not come about by default.
        ASSERT_EQ(::chmod(QFile::encodeName(UserHistoryPath()), 0600), 0);
        WriteBytes(lockPath, content);
        WriteBytes(File("in.csv"), m_builtInText);
        const Ran outcome = Run({ "history", "import", File("in.csv") });
        EXPECT_EQ(outcome.status, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out,
            "imported 371 draws from " + File("in.csv") + " into " + UserHistoryPath()
                + " (the previous history is kept as " + UserHistoryPath() + ".bak)\n");
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(UserHistoryPath() + ".bak"), &info), 0);
        // st_mode also holds the type of the file, and the mask leaves the permission bits.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(Entries(m_dataHome.filePath("tallgrass")),
            (QStringList { "draws.csv", "draws.csv.bak", "draws.csv.lock", "versions" }));
    }
}

// Without a usable HOME (and no absolute XDG_DATA_HOME) the user's history has no place: the
// commands that need it say so and exit 1; nothing is written anywhere.
TEST_F(CliWriteTest, NoPlaceForTheHistory)
{
    WriteBytes(File("in.csv"), m_builtInText);
    // One command that reads the user's history and one that writes it, as both need its path.
    for (const QStringList& arguments : { QStringList { "analyze", "main" },
             QStringList { "history", "import", File("in.csv") } }) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A relative XDG_DATA_HOME is ignored and HOME is the fallback, so removing HOME as well
        // leaves no path to derive.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("relative"));
        environment.remove(QStringLiteral("HOME"));
        process.setProcessEnvironment(environment);
        // If the relative folder were used after all, it would be made here and show up in the
        // list of entries below.
        process.setWorkingDirectory(m_files.path());
        process.start(QStringLiteral(TG_CLI_PATH), arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .startsWith("tallgrass-cli: the user's history file has no place: HOME is "
                                    "not set (XDG_DATA_HOME, 'relative', is not an absolute path "
                                    "and is ignored)"));
        EXPECT_EQ(Entries(m_files.path()), QStringList { "in.csv" });
    }
    // Where it does not need the user's history, the command still works.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TG_CLI_PATH), { "analyze", "main", "--builtin" });
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0);
}

// A write whose folder cannot be synced has put the whole new file in place: the change is
// made, so the command goes on, prints what it did and exits 0, and says on stderr that a power
// cut could still undo it, as the program does. In process, where the fault can be injected.
TEST_F(CliWriteTest, UnsyncedFolderIsAWarningNotAFailure)
{
    // The commands run inside this process, so the test has to change its own environment and put
    // it back at the end. The body uses EXPECT and no ASSERT, because a failed ASSERT would return
    // before the last line.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
    WriteBytes(UserHistoryPath(), m_builtInText);
    std::vector<Draw> archive = BuiltInHistory().Archive();
    // One draw fewer than the current 371, so the new history and the backup of the old one can be
    // told apart.
    archive.pop_back();
    const DrawHistory incoming = *DrawHistory::FromArchive(archive);
    WriteBytes(File("in.csv"), QByteArray::fromStdString(FormatHistoryCsv(incoming)));
    struct Case {
        // The first element holds the program and its command together, as one string in the place
        // of the program name. The loop picks the function to call by its ending.
        QStringList arguments;
        // "draws.csv" is not the ending of "draws.csv.bak", so the fault is aimed at the write of
        // the history and not at that of its backup.
        QString suffix; // of the write whose folder sync fails
        QString holder; // the file that then holds the new text
        QByteArray text;
        QString out;
        QString warning;
    };
    const Case cases[] = {
        { { "tallgrass-cli history export", "--builtin", "--out", File("out.csv") }, "out.csv",
            File("out.csv"), m_builtInText, "",
            "tallgrass-cli: wrote " + File("out.csv")
                + ", but cannot sync its folder to disk: Input/output error\n" },
        { { "tallgrass-cli history import", File("in.csv") }, "draws.csv", UserHistoryPath(),
            QByteArray::fromStdString(FormatHistoryCsv(incoming)),
            "imported 370 draws from " + File("in.csv") + " into " + UserHistoryPath()
                + " (the previous history is kept as " + UserHistoryPath() + ".bak)\n",
            "tallgrass-cli: wrote " + UserHistoryPath()
                + ", but cannot sync its folder to disk: Input/output error; the history was "
                  "replaced and its backup renewed, but a power cut now could undo that\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // EIO is the error that the expected warnings spell out as "Input/output error". The fault
        // is taken back right after the call, so it does not touch later writes.
        SetWriteFault(WriteFault { WriteStep::SyncFolder, c.suffix, EIO });
        // Both captures end before the first EXPECT, because googletest prints its failures to
        // stdout and they would otherwise land in the captured text.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const CliExit ended = c.arguments[0].endsWith("export") ? HistoryExport(c.arguments)
                                                                : HistoryImport(c.arguments);
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        SetWriteFault(std::nullopt);
        EXPECT_EQ(ended.status, 0) << ended.message.toStdString();
        // The warning has already gone to stderr by then, so the result carries no message of its
        // own beside status 0.
        EXPECT_EQ(ended.message, "");
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(err, c.warning);
        EXPECT_EQ(ReadBytes(c.holder), c.text);
    }
    // The import kept the 371 draws it replaced, although the folder sync failed. The export case
    // writes out.csv and leaves the history and its backup alone.
    EXPECT_EQ(ReadBytes(UserHistoryPath() + ".bak"), m_builtInText);
    qputenv("XDG_DATA_HOME", savedDataHome);
}

} // namespace

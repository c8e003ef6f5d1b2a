// Changes of the history under hostile conditions, in a child process (tg_save_helper) that
// changes it through ReplaceHistoryFile as the program does: killed at random moments, and
// writing to a file system that is full or read-only.
#include "history_csv.h"
#include "file_writer.h"
#include "history_store.h"
#include "history_versions.h"
#include "outcome_text.h"
#include "save_rounds.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A number from the environment, for repeating or lengthening a run; `fallback` when unset.
unsigned long long EnvironmentNumber(const char* name, unsigned long long fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// A child process started with `arguments` (the program found on PATH when it has no slash), its
// standard output and error on a pipe, and XDG_DATA_HOME pointing at `dataHome` so that it can
// never reach the user's files.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const QString& dataHome)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return;
        m_output = ends[0];

        std::vector<std::string> environment { "XDG_DATA_HOME=" + dataHome.toStdString() };
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string_view(*entry).substr(0, 14) != "XDG_DATA_HOME=")
                environment.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> argumentCopies = arguments;
        std::vector<char*> argv;
        for (std::string& argument : argumentCopies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        const int result
            = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (result != 0)
            m_pid = -1;
    }
    ~Child()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        if (m_output >= 0)
            ::close(m_output);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // The next byte of output; 0 at its end.
    char ReadByte()
    {
        char byte = 0;
        while (true) {
            const ssize_t count = ::read(m_output, &byte, 1);
            if (count >= 0 || errno != EINTR)
                return count == 1 ? byte : '\0';
        }
    }
    // The rest of the output, once the child has ended or is ending.
    std::string ReadToEnd()
    {
        std::string text;
        for (char byte = ReadByte(); byte != '\0'; byte = ReadByte())
            text += byte;
        return text;
    }
    // Waits for the child to end; its status as waitpid gives it.
    int Wait()
    {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

class SaveCrashTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(DataHome()));
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }

    QString Path(const QString& relative) const { return m_root.filePath(relative); }
    QString DataHome() const { return Path(QStringLiteral("data")); }
    QString Folder() const { return Path(QStringLiteral("history")); }
    QString HistoryPath() const { return Path(QStringLiteral("history/draws.csv")); }

    QTemporaryDir m_root;
};

// What a kill left in the history's folder and its versions: the temporaries beside the history
// and its backup, and in versions/ whatever is no whole version (a temporary, a copy whose note
// never came).
struct Leftovers {
    int history = 0;
    int backup = 0;
    int version = 0;
};

Leftovers LeftoversIn(const QString& historyPath)
{
    Leftovers found;
    const QString folder = QFileInfo(historyPath).absolutePath();
    for (const QString& name : Entries(folder)) {
        found.history += IsTemporaryOf(historyPath, name);
        found.backup += IsTemporaryOf(historyPath + ".bak", name);
    }
    QStringList whole;
    for (const HistoryVersion& version : ListHistoryVersions(historyPath))
        whole << QFileInfo(version.copyPath).fileName() << QFileInfo(version.notePath).fileName();
    for (const QString& name : Entries(VersionsFolder(historyPath)))
        found.version += !whole.contains(name);
    return found;
}

// The helper changes the history one round after another, as the program saves a draw: each
// change keeps the file as it was as a version, renews the backup, then replaces the history. It
// is killed with SIGKILL at a random moment, many times over, so that kills fall in each of those
// steps. After every kill:
//  - the history holds the history of the last change it reported or of the change it was in
//    (finished, but not yet reported), whole; never anything else;
//  - the backup, where there is one, is a whole history of an earlier round;
//  - every version that counts as one (its note written) holds a whole history, and what a
//    killed version left (its temporaries, a copy without its note) counts as none.
//
// A kill at the wrong moment can leave temporary files behind. Two files that are no
// temporaries of the writer are there from the start, one cut short and one whole, and every
// leftover beside the history stays for the rest of the run: changes must succeed beside them,
// and none may be taken for the history.
//
// TG_SAVE_CRASH_SEED repeats a run; TG_SAVE_CRASH_KILLS sets how many kills it makes.
TEST_F(SaveCrashTest, KilledChangesLeaveTheOldOrTheNewHistoryWhole)
{
    const unsigned long long seed
        = EnvironmentNumber("TG_SAVE_CRASH_SEED", std::random_device {}());
    const unsigned long long kills = EnvironmentNumber("TG_SAVE_CRASH_KILLS", 200);
    std::cout << "save crash seed " << seed << " (TG_SAVE_CRASH_SEED=" << seed
              << " repeats this run)\n";
    RecordProperty("seed", std::to_string(seed));
    std::mt19937_64 random(seed);

    std::vector<DrawHistory> histories;
    for (int round = 0; round < 3; ++round)
        histories.push_back(SaveRoundHistory(round));
    const auto historyOfRound = [&](int round) -> const DrawHistory& {
        return histories[static_cast<std::size_t>(round) % histories.size()];
    };
    const auto isARound = [&](const DrawHistory& history) {
        return std::find(histories.begin(), histories.end(), history) != histories.end();
    };
    ASSERT_EQ(OutcomeText(ReplaceHistoryUnderLock(
                  HistoryPath(), historyOfRound(0), QStringLiteral("round 0 saved"))),
        "");
    const std::string wholeText = FormatHistoryCsv(historyOfRound(1));
    QFile cutShort(HistoryPath() + QStringLiteral(".Xa9kQz"));
    ASSERT_TRUE(cutShort.open(QIODevice::WriteOnly));
    cutShort.write(wholeText.data(), 1000);
    cutShort.close();
    QFile whole(HistoryPath() + QStringLiteral(".Pq3rT7"));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(wholeText.data(), static_cast<qint64>(wholeText.size()));
    whole.close();

    int lastSaved = 0; // the round whose history the file holds
    Clock::duration cycle {}; // how long the helper takes for one change of each size
    int killsDuringSave = 0;
    int killsAfterUnreportedSave = 0;
    int reportedSaves = 0;
    // Where the kills fell, as what they left shows: in keeping the version, in writing the
    // backup's temporary, in writing the history's.
    int killsInVersion = 0;
    int killsInBackup = 0;
    int killsInHistory = 0;
    Leftovers before = LeftoversIn(HistoryPath());
    std::uniform_real_distribution<double> moment(0.0, 1.0);
    for (unsigned long long kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", kill " + std::to_string(kill));
        Child child({ TG_SAVE_HELPER_PATH, "loop", HistoryPath().toStdString(),
                        std::to_string(lastSaved + 1) },
            DataHome());
        ASSERT_TRUE(child.started());
        ASSERT_EQ(child.ReadByte(), 'r');
        std::string output;
        if (kill == 0) {
            // The first run measures the helper's pace, over one change of each size.
            const Clock::time_point start = Clock::now();
            while (output.size() < 6)
                output += child.ReadByte();
            cycle = Clock::now() - start;
        } else {
            std::this_thread::sleep_for(
                std::chrono::duration_cast<Clock::duration>(cycle * moment(random)));
        }
        ASSERT_EQ(::kill(child.pid(), SIGKILL), 0);
        const int status = child.Wait();
        output += child.ReadToEnd();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the helper ended by itself: " << output;
        // Reports alternate: b for a change begun, s for a change done.
        for (std::size_t place = 0; place < output.size(); ++place)
            ASSERT_EQ(output[place], place % 2 == 0 ? 'b' : 's') << output;
        const int saves = static_cast<int>(output.size() / 2);
        reportedSaves += saves;
        const bool inSave = output.size() % 2 == 1;
        killsDuringSave += inSave;

        const HistoryReadResult read = ReadHistoryFile(HistoryPath());
        ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
        const int reported = lastSaved + saves;
        if (*read.history == historyOfRound(reported)) {
            lastSaved = reported;
        } else {
            ASSERT_TRUE(inSave) << "the file changed after the last change was reported";
            ASSERT_TRUE(*read.history == historyOfRound(reported + 1))
                << "the file holds neither the last reported change nor the one under way, but "
                << read.history->totalDraws() << " draws";
            lastSaved = reported + 1;
            ++killsAfterUnreportedSave;
        }

        const HistoryReadResult backup = ReadHistoryFile(HistoryPath() + ".bak");
        ASSERT_TRUE(backup.history.has_value()) << backup.errorText.toStdString();
        EXPECT_TRUE(isARound(*backup.history));
        const std::vector<HistoryVersion> versions = ListHistoryVersions(HistoryPath());
        ASSERT_FALSE(versions.empty());
        for (const HistoryVersion& version : versions) {
            const HistoryReadResult kept = ReadHistoryVersion(version);
            ASSERT_TRUE(kept.history.has_value())
                << "a version that is not whole counts as one: " << kept.errorText.toStdString();
            EXPECT_TRUE(
                version.builtIn ? *kept.history == BuiltInHistory() : isARound(*kept.history))
                << version.copyPath.toStdString();
        }
        // The newest version holds the history as it was before the last change, or, killed
        // after its version was kept, the history as it is.
        const HistoryReadResult newest = ReadHistoryVersion(versions.front());
        EXPECT_TRUE(*newest.history == historyOfRound(lastSaved - 1)
            || *newest.history == historyOfRound(lastSaved));

        const Leftovers after = LeftoversIn(HistoryPath());
        if (after.history > before.history)
            ++killsInHistory;
        else if (after.version > 0 && after.version != before.version)
            ++killsInVersion;
        else if (after.backup > before.backup)
            ++killsInBackup;
        before = after;
    }

    std::cout << kills << " kills survived: " << killsDuringSave << " during a change ("
              << killsAfterUnreportedSave << " of them after the new file was in place), "
              << reportedSaves << " changes finished in all; " << killsInVersion
              << " kills left part of a version, " << killsInBackup << " a backup's temporary, "
              << killsInHistory << " a history's temporary\n";
    RecordProperty("kills", std::to_string(kills));
    // Without kills during changes, and in each of their steps, this test would prove little.
    EXPECT_GT(killsDuringSave, static_cast<int>(kills / 4));
    EXPECT_GT(killsInVersion, 0);
    EXPECT_GT(killsInBackup, 0);
    EXPECT_GT(killsInHistory, 0);

    // Start-up reads the history itself, not a leftover, and moves nothing aside.
    const QStringList entries = Entries(Folder());
    const StartupHistory startup = LoadStartupHistory(HistoryPath());
    EXPECT_EQ(startup.found, StartupHistory::Found::Fine);
    EXPECT_EQ(startup.history, historyOfRound(lastSaved));
    EXPECT_EQ(Entries(Folder()), entries);
    // A change beside all the leftovers succeeds, and takes away what killed versions left.
    ASSERT_EQ(OutcomeText(ReplaceHistoryUnderLock(
                  HistoryPath(), historyOfRound(lastSaved + 1), QStringLiteral("one more"))),
        "");
    const HistoryReadResult read = ReadHistoryFile(HistoryPath());
    ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
    EXPECT_EQ(*read.history, historyOfRound(lastSaved + 1));
    EXPECT_EQ(LeftoversIn(HistoryPath()).version, 0);
    EXPECT_EQ(ListHistoryVersions(HistoryPath()).size(), static_cast<std::size_t>(versionsKept));
    // The program's start removes the temporaries beside the history, and only those.
    RemoveLeftoverTemporaries(HistoryPath());
    EXPECT_EQ(Entries(Folder()),
        (QStringList { "draws.csv", "draws.csv.Pq3rT7", "draws.csv.Xa9kQz", "draws.csv.bak",
            "draws.csv.lock", "versions" }));
}

// A file system that cannot take the new file, mounted in a mount namespace of the child's own
// (unshare, as an unprivileged user may where user namespaces are allowed). The child first saves
// the smallest history, then tries a larger one. The failed change must say why, and leave the
// small history's file as it was, its one version, and no temporary file behind. On a read-only
// mount the lock file cannot be opened for writing, and that is what stops the change. Where no
// file system can be mounted from a test, this is skipped; the file size limit of
// history_store_test and entry_test makes the same failure everywhere.
TEST_F(SaveCrashTest, SaveOnAFullOrReadOnlyFileSystemKeepsTheOldFile)
{
    struct Case {
        const char* what;
        // Mounts the file system on folder $1; may save round 0 to $1/draws.csv with helper $2
        // first.
        const char* mount;
        int round;
        QString message; // %1: the history path
    };
    const Case cases[] = {
        { "a full disk: a tmpfs of 64 KiB", R"(mount -t tmpfs -o size=64k tallgrass-test "$1")", 2,
            QStringLiteral("cannot write %1: No space left on device; nothing changed") },
        { "a read-only folder: a read-only bind mount",
            R"("$2" save "$1/draws.csv" 0
               mount --bind "$1" "$1"
               mount -o remount,ro,bind "$1")",
            1,
            QStringLiteral(
                "cannot take the lock %1.lock: Read-only file system; nothing changed") },
    };
    const std::string saveAndReport = R"(
        echo mounted
        [ -e "$1/draws.csv" ] || "$2" save "$1/draws.csv" 0
        if "$2" save "$1/draws.csv" "$4" >"$3/reason"; then echo "the save succeeded"; fi
        cp "$1/draws.csv" "$3/after.csv"
        ls -A "$1" >"$3/listing"
        ls -A "$1/versions" >"$3/versions")";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder(Path(QStringLiteral("mount-XXXXXX")));
        QTemporaryDir out(Path(QStringLiteral("out-XXXXXX")));
        ASSERT_TRUE(folder.isValid() && out.isValid());
        Child child({ "unshare", "--user", "--map-root-user", "--mount", "sh", "-euc",
                        std::string(c.mount) + saveAndReport, "sh", folder.path().toStdString(),
                        TG_SAVE_HELPER_PATH, out.path().toStdString(), std::to_string(c.round) },
            DataHome());
        ASSERT_TRUE(child.started());
        const std::string output = child.ReadToEnd();
        const int status = child.Wait();
        if (!output.starts_with("mounted\n"))
            GTEST_SKIP() << "no file system can be mounted from a test here: " << output;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_EQ(output, "mounted\n");

        const QString path = folder.path() + QStringLiteral("/draws.csv");
        EXPECT_EQ(ReadBytes(out.filePath(QStringLiteral("reason"))).toStdString(),
            c.message.arg(path).toStdString() + "\n");
        const QByteArray after = ReadBytes(out.filePath(QStringLiteral("after.csv")));
        EXPECT_TRUE(after.toStdString() == FormatHistoryCsv(SaveRoundHistory(0)))
            << "the file has changed; it now holds " << after.size() << " bytes";
        EXPECT_EQ(ReadBytes(out.filePath(QStringLiteral("listing"))),
            "draws.csv\ndraws.csv.lock\nversions\n");
        // The version of the first save, of the built-in history; none of the failed change.
        const QList<QByteArray> versions
            = ReadBytes(out.filePath(QStringLiteral("versions"))).trimmed().split('\n');
        ASSERT_EQ(versions.size(), 2);
        EXPECT_TRUE(versions[0].startsWith("v0001-") && versions[0].endsWith(".csv"));
        EXPECT_TRUE(versions[1].startsWith("v0001-") && versions[1].endsWith(".txt"));
    }
}

} // namespace

// Saves under hostile conditions, in a child process (tg_save_helper) that saves through
// SaveHistoryFile as the program does: killed at random moments, and writing to a file system
// that is full or read-only.
#include "history_csv.h"
#include "history_store.h"
#include "outcome_text.h"
#include "save_rounds.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The helper saves one history after another; it is killed with SIGKILL at a random moment, many
// times over. After every kill the file must hold the history of the last save it reported or of
// the save it was in (finished, but not yet reported), whole; never anything else.
//
// A save killed at the wrong moment can leave its temporary file behind. Two such leftovers are
// there from the start, one cut short and one whole, and every leftover stays for the rest of
// the run: saves must succeed beside them, and none may be taken for the history.
//
// TG_SAVE_CRASH_SEED repeats a run; TG_SAVE_CRASH_KILLS sets how many kills it makes.
TEST_F(SaveCrashTest, KilledSavesLeaveTheOldOrTheNewHistoryWhole)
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
    ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), historyOfRound(0))), "");
    const std::string wholeText = FormatHistoryCsv(historyOfRound(1));
    QFile cutShort(HistoryPath() + QStringLiteral(".Xa9kQz"));
    ASSERT_TRUE(cutShort.open(QIODevice::WriteOnly));
    cutShort.write(wholeText.data(), 1000);
    cutShort.close();
    QFile whole(HistoryPath() + QStringLiteral(".Pq3rT7"));
    ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
    whole.write(wholeText.data(), static_cast<qint64>(wholeText.size()));
    whole.close();
    const auto plantedEntries = Entries(Folder()).size();

    int lastSaved = 0; // the round whose history the file holds
    Clock::duration cycle {}; // how long the helper takes for one save of each size
    int killsDuringSave = 0;
    int killsAfterUnreportedSave = 0;
    int reportedSaves = 0;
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
            // The first run measures the helper's pace, over one save of each size.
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
        // Reports alternate: b for a save begun, s for a save done.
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
            ASSERT_TRUE(inSave) << "the file changed after the last save was reported";
            ASSERT_TRUE(*read.history == historyOfRound(reported + 1))
                << "the file holds neither the last reported save nor the one under way, but "
                << read.history->totalDraws() << " draws";
            lastSaved = reported + 1;
            ++killsAfterUnreportedSave;
        }
    }

    const QStringList entries = Entries(Folder());
    std::cout << kills << " kills survived: " << killsDuringSave << " during a save ("
              << killsAfterUnreportedSave << " of them after the new file was in place), "
              << reportedSaves << " saves finished in all, " << entries.size() - plantedEntries
              << " temporary files left behind by kills\n";
    RecordProperty("kills", std::to_string(kills));
    // Without kills during saves this test would prove nothing.
    EXPECT_GT(killsDuringSave, static_cast<int>(kills / 4));

    // Start-up reads the history itself, not a leftover, and moves nothing aside.
    const StartupHistory startup = LoadStartupHistory(HistoryPath());
    EXPECT_EQ(startup.found, StartupHistory::Found::Fine);
    EXPECT_EQ(startup.history, historyOfRound(lastSaved));
    EXPECT_EQ(Entries(Folder()), entries);
    // A save beside all the leftovers succeeds.
    ASSERT_EQ(OutcomeText(SaveHistoryFile(HistoryPath(), historyOfRound(lastSaved + 1))), "");
    const HistoryReadResult read = ReadHistoryFile(HistoryPath());
    ASSERT_TRUE(read.history.has_value()) << read.errorText.toStdString();
    EXPECT_EQ(*read.history, historyOfRound(lastSaved + 1));
}

// A file system that cannot take the new file, mounted in a mount namespace of the child's own
// (unshare, as an unprivileged user may where user namespaces are allowed). The child first saves
// the smallest history, then tries a larger one. The failed save must say why, and leave the
// small history's file as it was and no temporary file behind. Where no file system can be
// mounted from a test, this is skipped; the file size limit of history_store_test and
// entry_test makes the same failure everywhere.
TEST_F(SaveCrashTest, SaveOnAFullOrReadOnlyFileSystemKeepsTheOldFile)
{
    struct Case {
        const char* what;
        // Mounts the file system on folder $1; may save round 0 to $1/draws.csv with helper $2
        // first.
        const char* mount;
        int round;
        QString reason; // %1: the history path
    };
    const Case cases[] = {
        { "a full disk: a tmpfs of 64 KiB", R"(mount -t tmpfs -o size=64k tallgrass-test "$1")", 2,
            QStringLiteral("No space left on device") },
        { "a read-only folder: a read-only bind mount",
            R"("$2" save "$1/draws.csv" 0
               mount --bind "$1" "$1"
               mount -o remount,ro,bind "$1")",
            1, QStringLiteral("Read-only file system") },
    };
    const std::string saveAndReport = R"(
        echo mounted
        [ -e "$1/draws.csv" ] || "$2" save "$1/draws.csv" 0
        if "$2" save "$1/draws.csv" "$4" >"$3/reason"; then echo "the save succeeded"; fi
        cp "$1/draws.csv" "$3/after.csv"
        ls -A "$1" >"$3/listing")";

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
            QStringLiteral("cannot write %1: %2\n").arg(path, c.reason.arg(path)).toStdString());
        const QByteArray after = ReadBytes(out.filePath(QStringLiteral("after.csv")));
        EXPECT_TRUE(after.toStdString() == FormatHistoryCsv(SaveRoundHistory(0)))
            << "the file has changed; it now holds " << after.size() << " bytes";
        EXPECT_EQ(ReadBytes(out.filePath(QStringLiteral("listing"))), "draws.csv\n");
    }
}

} // namespace

#include "history_lock.h"

#include "file_writer.h"
#include "outcome_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <thread>

namespace {

constexpr qint64 holderTextLimit = 512;

// The program names the lock's holders write, as the analyzer and the companion are installed.
const QLatin1String analyzerName("tallgrass");
const QLatin1String companionName("tallgrass-cli");

struct HolderRecord {
    QString text; // "process 4242 (tallgrass)"
    LockHolder who = LockHolder::Other;
    // The holder may let go in a moment: a command of the companion, or a holder that has not
    // written its record yet (the file is empty, or names a process of this host that has
    // ended).
    bool passes = false;
};

bool ProcessLives(qint64 pid)
{
    // EPERM: it lives, as another user's.
    return pid <= std::numeric_limits<pid_t>::max()
        && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Who holds the lock, from what the holder wrote into the lock file.
HolderRecord ReadHolder(int descriptor)
{
    QByteArray text(holderTextLimit, '\0');
    const ssize_t length = ::pread(descriptor, text.data(), holderTextLimit, 0);
    text.resize(length > 0 ? static_cast<qsizetype>(length) : 0);
    const QList<QByteArray> lines = text.split('\n');
    HolderRecord record;
    bool isNumber = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&isNumber);
    if (!isNumber || pid <= 0) {
        record.text = QStringLiteral("another process");
        record.passes = true;
        return record;
    }
    const QString program = QString::fromUtf8(lines.value(1).trimmed());
    const QString host = QString::fromUtf8(lines.value(2).trimmed());
    record.text = program.isEmpty() ? QStringLiteral("process %1").arg(pid)
                                    : QStringLiteral("process %1 (%2)").arg(pid).arg(program);
    if (program == analyzerName)
        record.who = LockHolder::Analyzer;
    else if (program == companionName)
        record.who = LockHolder::Companion;
    // Of another host no process can be looked up; its record is taken as it stands.
    const bool ofThisHost = host.isEmpty() || host == QSysInfo::machineHostName();
    record.passes = record.who == LockHolder::Companion || (ofThisHost && !ProcessLives(pid));
    return record;
}

} // namespace

HistoryLock::HistoryLock(const QString& historyPath)
    : m_lockPath(historyPath + QStringLiteral(".lock"))
{ }

HistoryLock::~HistoryLock()
{
    // Closing the last descriptor ends the kernel's lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

HistoryLock::Result HistoryLock::TryLock()
{
    if (m_descriptor >= 0)
        return Result::Acquired;
    m_refusal = Outcome::Done();
    m_holderPasses = false;
    const auto unavailable = [this](const QString& reason) {
        m_refusal = Outcome::Refusal(Trouble::LockUnavailable, Fact(m_lockPath), Fact(reason));
        return Result::Unavailable;
    };

    const QString folder = QFileInfo(m_lockPath).absolutePath();
    if (const Outcome made = MakeFolder(folder); !made.ok())
        return unavailable(OutcomeText(made));

    // O_NOFOLLOW: a link in the lock's place is not followed to truncate some other file.
    int descriptor = ::open(NativePath(m_lockPath).constData(),
        O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0644);
    // A lock file left read-only can still be locked; only its text cannot be renewed.
    if (descriptor < 0 && errno == EACCES) {
        descriptor = ::open(
            NativePath(m_lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        if (descriptor < 0)
            errno = EACCES;
    }
    // One of ours that cannot even be read (chmod 000) would lock its user out for good. Its
    // owner may give the permissions back; the flock below still tells whether a live process
    // holds it.
    if (descriptor < 0 && errno == EACCES) {
        struct stat link { };
        if (::lstat(NativePath(m_lockPath).constData(), &link) == 0 && S_ISREG(link.st_mode)
            && link.st_uid == ::geteuid() && ::chmod(NativePath(m_lockPath).constData(), 0644) == 0)
            descriptor = ::open(
                NativePath(m_lockPath).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
        if (descriptor < 0)
            errno = EACCES;
    }
    if (descriptor < 0) {
        const int error = errno;
        if (error == EISDIR)
            return unavailable(QStringLiteral("it is a folder, not a lock file"));
        if (error == ELOOP)
            return unavailable(QStringLiteral("it is a symbolic link, not a lock file"));
        return unavailable(ErrnoText(error));
    }
    struct stat opened { };
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        return unavailable(QStringLiteral("it is not a regular file"));
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const HolderRecord holder = ReadHolder(descriptor);
            m_refusal = Outcome::Refusal(Trouble::LockHeld, Fact(m_lockPath));
            m_refusal.holder = Fact(holder.text);
            m_refusal.lockHolder = holder.who;
            m_holderPasses = holder.passes;
            ::close(descriptor);
            return Result::HeldByAnother;
        }
        ::close(descriptor);
        return unavailable(ErrnoText(error));
    }
    // Ours now, whatever it held. What it says is only for the messages of others, so a write
    // that fails here (a full disk) does not stop the lock from working.
    const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n'
        + QByteArray(program_invocation_short_name) + '\n' + QSysInfo::machineHostName().toUtf8()
        + '\n';
    if (::ftruncate(descriptor, 0) == 0)
        WriteAll(descriptor, std::string_view(holder.constData(), holder.size()));
    m_descriptor = descriptor;
    return Result::Acquired;
}

HistoryLock::Result HistoryLock::LockWaiting(std::chrono::milliseconds patience)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + patience;
    // Short pauses at first, as most holders let go within milliseconds; a little of chance in
    // each, so that commands started together do not all try again at the same instant.
    std::chrono::microseconds pause { 1000 };
    constexpr std::chrono::microseconds longestPause { 50'000 };
    while (true) {
        const Result result = TryLock();
        const Clock::time_point now = Clock::now();
        if (result != Result::HeldByAnother || !m_holderPasses || now >= deadline) {
            if (result == Result::HeldByAnother && m_holderPasses)
                m_refusal.lockWaitedMilliseconds = static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count());
            return result;
        }
        const auto jittered = pause / 2
            + std::chrono::microseconds(
                QRandomGenerator::global()->bounded(static_cast<int>(pause.count())));
        std::this_thread::sleep_for(std::min<Clock::duration>(jittered, deadline - now));
        pause = std::min(pause * 2, longestPause);
    }
}

#include "history_lock.h"

#include "file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A holder that removes its lock file between our open and our flock leaves us holding a file
// that is no longer at the path; then we try again, a few times.
constexpr int lockAttempts = 10;
constexpr qint64 holderTextLimit = 512;

// "process 4242 (tallgrass)", from what the holder wrote into the lock file.
QString DescribeHolder(int descriptor)
{
    QByteArray text(holderTextLimit, '\0');
    const ssize_t length = ::pread(descriptor, text.data(), holderTextLimit, 0);
    text.resize(length > 0 ? static_cast<qsizetype>(length) : 0);
    const QList<QByteArray> lines = text.split('\n');
    bool isNumber = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&isNumber);
    if (!isNumber || pid <= 0)
        return QStringLiteral("another process");
    const QString program = QString::fromUtf8(lines.value(1).trimmed());
    return program.isEmpty() ? QStringLiteral("process %1").arg(pid)
                             : QStringLiteral("process %1 (%2)").arg(pid).arg(program);
}

} // namespace

HistoryLock::HistoryLock(const QString& historyPath)
    : m_lockPath(historyPath + QStringLiteral(".lock"))
{ }

HistoryLock::~HistoryLock()
{
    if (m_descriptor < 0)
        return;
    // Removed only while still held and only when it is still our file, so that no other
    // program's lock file is ever removed.
    struct stat ours { };
    struct stat atPath { };
    if (::fstat(m_descriptor, &ours) == 0
        && ::stat(NativePath(m_lockPath).constData(), &atPath) == 0 && ours.st_dev == atPath.st_dev
        && ours.st_ino == atPath.st_ino)
        ::unlink(NativePath(m_lockPath).constData());
    ::close(m_descriptor);
}

HistoryLock::Outcome HistoryLock::TryLock()
{
    if (m_descriptor >= 0)
        return Outcome::Acquired;
    m_problem.clear();
    const auto unavailable = [this](const QString& reason) {
        m_problem = QStringLiteral("cannot take the lock %1: %2").arg(m_lockPath, reason);
        return Outcome::Unavailable;
    };

    const QString folder = QFileInfo(m_lockPath).absolutePath();
    if (QString problem = MakeFolder(folder); !problem.isEmpty())
        return unavailable(problem);

    for (int attempt = 0; attempt < lockAttempts; ++attempt) {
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
        // owner may give the permissions back; the flock below still tells whether a live
        // process holds it.
        if (descriptor < 0 && errno == EACCES) {
            struct stat link { };
            if (::lstat(NativePath(m_lockPath).constData(), &link) == 0 && S_ISREG(link.st_mode)
                && link.st_uid == ::geteuid()
                && ::chmod(NativePath(m_lockPath).constData(), 0644) == 0)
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
                m_problem = QStringLiteral("the lock %1 is held by %2")
                                .arg(m_lockPath, DescribeHolder(descriptor));
                ::close(descriptor);
                return Outcome::HeldByAnother;
            }
            ::close(descriptor);
            return unavailable(ErrnoText(error));
        }
        struct stat atPath { };
        if (::stat(NativePath(m_lockPath).constData(), &atPath) != 0
            || atPath.st_dev != opened.st_dev || atPath.st_ino != opened.st_ino) {
            ::close(descriptor);
            continue;
        }
        // Ours now, whatever it held. What it says is only for the messages of others, so a
        // write that fails here (a full disk) does not stop the lock from working.
        const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n'
            + QByteArray(program_invocation_short_name) + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n';
        if (::ftruncate(descriptor, 0) == 0)
            WriteAll(descriptor, std::string_view(holder.constData(), holder.size()));
        m_descriptor = descriptor;
        return Outcome::Acquired;
    }
    return unavailable(QStringLiteral("it keeps being replaced by another process"));
}

#include "history_lock.h"

#include "file_writer.h"
#include "outcome_text.h"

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
    // Closing the last descriptor ends the kernel's lock.
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

HistoryLock::Result HistoryLock::TryLock()
{
    if (m_descriptor >= 0)
        return Result::Acquired;
    m_refusal = Outcome::Done();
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
            m_refusal = Outcome::Refusal(Trouble::LockHeld, Fact(m_lockPath));
            m_refusal.holder = Fact(DescribeHolder(descriptor));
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

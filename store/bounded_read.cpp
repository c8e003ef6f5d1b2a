// Reading a file of bounded size, so that a wrong path (a huge log, a device) cannot make the
// program swallow gigabytes or wait on a FIFO.

#include "file_writer.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Reads at most `limit` + 1 bytes from the descriptor; returns the reason on failure.
QString ReadUpTo(int descriptor, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    constexpr qint64 chunk = 64 * 1024;
    // A size equal to limit does not end the loop: with a limit of 100, a file of 100 bytes needs
    // a second read, which returns 0 and proves the end. A longer file leaves more than 100 bytes.
    while (bytes.size() <= limit) {
        const qsizetype before = bytes.size();
        bytes.resize(before + chunk);
        const ssize_t got = ::read(descriptor, bytes.data() + before, chunk);
        if (got < 0) {
            bytes.resize(before);
            // A signal came before any data, so nothing is lost and the same read is tried again.
            if (errno == EINTR)
                continue;
            return ErrnoText(errno);
        }
        bytes.resize(before + got);
        if (got == 0)
            break;
    }
    return {};
}

} // namespace

// A file larger than limit is no failure here: the caller must compare the size of bytes with
// limit. For "-", info is left untouched.
QString ReadFileUpTo(const QString& path, qint64 limit, QByteArray& bytes, struct stat* info)
{
    if (path == QLatin1String("-")) {
        if (const QString problem = ReadUpTo(STDIN_FILENO, limit, bytes); !problem.isEmpty())
            return QStringLiteral("cannot read standard input: ") + problem;
        return {};
    }
    struct stat status { };
    if (::stat(NativePath(path).constData(), &status) != 0) {
        // Saved because the lstat below may overwrite errno.
        const int error = errno;
        struct stat link { };
        // stat follows links and lstat does not, so a name only lstat finds is a link whose target
        // is missing.
        if (error == ENOENT && ::lstat(NativePath(path).constData(), &link) == 0
            && S_ISLNK(link.st_mode))
            return QStringLiteral("it is a symbolic link to %1, which does not exist")
                .arg(QFile::symLinkTarget(path));
        return QStringLiteral("cannot read the file: ") + ErrnoText(error);
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder, not a file");
    // Tested before open, which would wait on a FIFO until a writer came.
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    const int descriptor = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return QStringLiteral("cannot read the file: ") + ErrnoText(errno);
    const QString problem = ReadUpTo(descriptor, limit, bytes);
    ::fstat(descriptor, &status);
    ::close(descriptor);
    // Looked at only now, so that the descriptor is closed after a failed read too.
    if (!problem.isEmpty())
        return QStringLiteral("cannot read the file: ") + problem;
    if (info)
        *info = status;
    return {};
}

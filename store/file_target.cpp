// What a path names (a regular file, a name not taken yet, a FIFO, a device, "-") and the write
// that suits it: straight into a stream, staged for everything else.

#include "file_writer.h"

#include "file_writer_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int maxLinkHops = 40;

// The folder part made canonical where it exists, so that two spellings of one folder compare
// equal; a name not made yet keeps its own last part.
QString CanonicalName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/')
        + info.fileName();
}

} // namespace

FileTarget ResolveFileTarget(const QString& path)
{
    FileTarget target;
    if (path == QLatin1String("-")) {
        target.kind = FileTarget::Kind::Stdout;
        target.resolved = path;
        return target;
    }
    QString current = QFileInfo(path).absoluteFilePath();
    // A FIFO or a device is opened by the name given: the kernel follows links such as
    // /dev/stdout -> /proc/self/fd/1 -> pipe:[…] that no path spells.
    struct stat followed { };
    if (::stat(NativePath(current).constData(), &followed) == 0
        && (S_ISFIFO(followed.st_mode) || S_ISCHR(followed.st_mode))) {
        target.kind = FileTarget::Kind::Stream;
        target.resolved = current;
        return target;
    }
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat info { };
        if (::lstat(NativePath(current).constData(), &info) != 0) {
            const int error = errno;
            if (error == ENOENT) {
                target.kind = FileTarget::Kind::Missing;
                target.resolved = current;
            } else {
                target.kind = FileTarget::Kind::Unusable;
                target.problem = ErrnoText(error);
            }
            return target;
        }
        if (S_ISLNK(info.st_mode)) {
            char buffer[PATH_MAX];
            const ssize_t length
                = ::readlink(NativePath(current).constData(), buffer, sizeof buffer - 1);
            if (length <= 0) {
                target.kind = FileTarget::Kind::Unusable;
                target.problem = ErrnoText(length < 0 ? errno : EINVAL);
                return target;
            }
            const QString text = QFile::decodeName(QByteArray(buffer, static_cast<int>(length)));
            current = text.startsWith(QLatin1Char('/'))
                ? text
                : QFileInfo(current).absolutePath() + QLatin1Char('/') + text;
            continue;
        }
        target.resolved = current;
        if (S_ISREG(info.st_mode))
            target.kind = FileTarget::Kind::Regular;
        else if (S_ISDIR(info.st_mode))
            target.kind = FileTarget::Kind::Folder;
        else if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
            target.kind = FileTarget::Kind::Stream;
        else
            target.kind = FileTarget::Kind::Other;
        return target;
    }
    target.kind = FileTarget::Kind::Unusable;
    target.problem = ErrnoText(ELOOP);
    return target;
}

bool SameFile(const QString& first, const QString& second)
{
    if (first == QLatin1String("-") || second == QLatin1String("-"))
        return false;
    const FileTarget a = ResolveFileTarget(first);
    const FileTarget b = ResolveFileTarget(second);
    if (a.kind == FileTarget::Kind::Unusable || b.kind == FileTarget::Kind::Unusable)
        return false;
    struct stat infoA { };
    struct stat infoB { };
    const bool aExists = a.kind != FileTarget::Kind::Missing
        && ::stat(NativePath(a.resolved).constData(), &infoA) == 0;
    const bool bExists = b.kind != FileTarget::Kind::Missing
        && ::stat(NativePath(b.resolved).constData(), &infoB) == 0;
    if (aExists && bExists)
        return infoA.st_dev == infoB.st_dev && infoA.st_ino == infoB.st_ino;
    if (aExists || bExists)
        return false;
    return CanonicalName(a.resolved) == CanonicalName(b.resolved);
}

Outcome WriteFileChecked(const QString& path, std::string_view bytes)
{
    const FileTarget target = ResolveFileTarget(path);
    if (target.kind == FileTarget::Kind::Stdout) {
        // Whatever the C library holds for stdout goes first, so that the order is kept.
        if (std::fflush(stdout) != 0)
            return Outcome::Failure(Trouble::WriteStdout, "-", Fact(ErrnoText(errno)));
        if (const QString problem = WriteAll(STDOUT_FILENO, bytes); !problem.isEmpty())
            return Outcome::Failure(Trouble::WriteStdout, "-", Fact(problem));
        return Outcome::Done();
    }
    if (target.kind == FileTarget::Kind::Stream) {
        // No O_CREAT and no O_TRUNC: the node is written into, never made or replaced.
        const int descriptor
            = ::open(NativePath(target.resolved).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor < 0)
            return CannotWrite(path, ErrnoText(errno));
        struct stat info { };
        QString problem;
        if (::fstat(descriptor, &info) != 0)
            problem = ErrnoText(errno);
        else if (!S_ISFIFO(info.st_mode) && !S_ISCHR(info.st_mode))
            problem = QStringLiteral("it was replaced while being opened");
        if (problem.isEmpty())
            problem = WriteAll(descriptor, bytes);
        if (::close(descriptor) != 0 && problem.isEmpty())
            problem = ErrnoText(errno);
        return problem.isEmpty() ? Outcome::Done() : CannotWrite(path, problem);
    }
    return ReplaceFileChecked(path, bytes);
}

#include "file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int maxLinkHops = 40;
constexpr int temporaryNameAttempts = 100;
constexpr int randomCharacters = 6;
const QLatin1String temporaryInfix(".tmp-");

QString CannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

QString RandomName()
{
    static constexpr char characters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    for (int index = 0; index < randomCharacters; ++index)
        name += QLatin1Char(characters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

// The folder part made canonical where it exists, so that two spellings of one folder compare
// equal; a name not made yet keeps its own last part.
QString CanonicalName(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/')
        + info.fileName();
}

std::optional<WriteFault> injectedFault;

// The error the test wants at this step, or 0.
int InjectedError(WriteStep step, const QString& target)
{
    if (!injectedFault || injectedFault->step != step
        || !target.endsWith(injectedFault->targetSuffix))
        return 0;
    return injectedFault->error;
}

} // namespace

void SetWriteFault(std::optional<WriteFault> fault)
{
    injectedFault = std::move(fault);
}

QString ErrnoText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString MakeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(NativePath(folder).toStdString(), error);
    if (error)
        return QStringLiteral("cannot create folder %1: %2")
            .arg(folder, QString::fromStdString(error.message()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("cannot create folder %1: Not a directory").arg(folder);
    return {};
}

namespace {

// Reads at most `limit` + 1 bytes from the descriptor; returns the reason on failure.
QString ReadUpTo(int descriptor, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    constexpr qint64 chunk = 64 * 1024;
    while (bytes.size() <= limit) {
        const qsizetype before = bytes.size();
        bytes.resize(before + chunk);
        const ssize_t got = ::read(descriptor, bytes.data() + before, chunk);
        if (got < 0) {
            bytes.resize(before);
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

QString ReadFileUpTo(const QString& path, qint64 limit, QByteArray& bytes, struct stat* info)
{
    if (path == QLatin1String("-")) {
        if (const QString problem = ReadUpTo(STDIN_FILENO, limit, bytes); !problem.isEmpty())
            return QStringLiteral("cannot read standard input: ") + problem;
        return {};
    }
    struct stat status { };
    if (::stat(NativePath(path).constData(), &status) != 0) {
        const int error = errno;
        struct stat link { };
        if (error == ENOENT && ::lstat(NativePath(path).constData(), &link) == 0
            && S_ISLNK(link.st_mode))
            return QStringLiteral("it is a symbolic link to %1, which does not exist")
                .arg(QFile::symLinkTarget(path));
        return QStringLiteral("cannot read the file: ") + ErrnoText(error);
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("it is a folder, not a file");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("it is not a regular file");
    const int descriptor = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return QStringLiteral("cannot read the file: ") + ErrnoText(errno);
    const QString problem = ReadUpTo(descriptor, limit, bytes);
    ::fstat(descriptor, &status);
    ::close(descriptor);
    if (!problem.isEmpty())
        return QStringLiteral("cannot read the file: ") + problem;
    if (info)
        *info = status;
    return {};
}

QString WriteAll(int descriptor, std::string_view bytes)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return ErrnoText(errno);
        }
        // A write that takes nothing would loop for ever; the next one says why, if anything.
        if (written == 0)
            return ErrnoText(EIO);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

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

StagedFile::~StagedFile()
{
    Discard();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_named(std::move(other.m_named))
    , m_resolved(std::move(other.m_resolved))
    , m_temporary(std::move(other.m_temporary))
{
    other.m_temporary.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        m_named = std::move(other.m_named);
        m_resolved = std::move(other.m_resolved);
        m_temporary = std::move(other.m_temporary);
        other.m_temporary.clear();
    }
    return *this;
}

QString StagedFile::Stage(const QString& target, std::string_view bytes, std::optional<mode_t> mode)
{
    Discard();
    m_named = target;
    const FileTarget resolved = ResolveFileTarget(target);
    switch (resolved.kind) {
    case FileTarget::Kind::Missing:
    case FileTarget::Kind::Regular:
        break;
    case FileTarget::Kind::Folder:
        return CannotWrite(target, QStringLiteral("it is a folder"));
    case FileTarget::Kind::Stream:
    case FileTarget::Kind::Stdout:
    case FileTarget::Kind::Other:
        return CannotWrite(target, QStringLiteral("it is not a regular file"));
    case FileTarget::Kind::Unusable:
        return CannotWrite(target, resolved.problem);
    }
    m_resolved = resolved.resolved;
    // The rename would replace a file that its user may not write (a read-only history, a file
    // on a read-only mount); that is refused as writing into it would be. The effective ids
    // decide, as they do for every other access.
    if (resolved.kind == FileTarget::Kind::Regular
        && ::faccessat(AT_FDCWD, NativePath(m_resolved).constData(), W_OK, AT_EACCESS) != 0)
        return CannotWrite(target, ErrnoText(errno));
    if (!mode && resolved.kind == FileTarget::Kind::Regular) {
        struct stat info { };
        if (::stat(NativePath(m_resolved).constData(), &info) == 0)
            mode = info.st_mode & 07777;
    }

    const QString prefix = m_resolved + temporaryInfix;
    int descriptor = -1;
    QString temporary;
    for (int attempt = 0; attempt < temporaryNameAttempts && descriptor < 0; ++attempt) {
        temporary = prefix + RandomName();
        if (const int injected = InjectedError(WriteStep::Create, target); injected != 0)
            return CannotWrite(target, ErrnoText(injected));
        descriptor = ::open(
            NativePath(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            return CannotWrite(target, ErrnoText(errno));
    }
    if (descriptor < 0)
        return CannotWrite(target, ErrnoText(EEXIST));
    m_temporary = temporary;

    QString problem;
    if (mode && ::fchmod(descriptor, *mode) != 0)
        problem = ErrnoText(errno);
    if (problem.isEmpty()) {
        const int injected = InjectedError(WriteStep::Write, target);
        problem = injected != 0 ? ErrnoText(injected) : WriteAll(descriptor, bytes);
    }
    if (problem.isEmpty()) {
        const int injected = InjectedError(WriteStep::Sync, target);
        if (injected != 0 || ::fsync(descriptor) != 0)
            problem = ErrnoText(injected != 0 ? injected : errno);
    }
    // Some file systems report a failed write only at the close.
    const int injectedAtClose = InjectedError(WriteStep::Close, target);
    if ((::close(descriptor) != 0 || injectedAtClose != 0) && problem.isEmpty())
        problem = ErrnoText(injectedAtClose != 0 ? injectedAtClose : errno);
    if (!problem.isEmpty()) {
        Discard();
        return CannotWrite(target, problem);
    }
    return {};
}

QString StagedFile::Commit()
{
    if (m_temporary.isEmpty())
        return CannotWrite(m_named, QStringLiteral("nothing was staged"));
    const int injected = InjectedError(WriteStep::Rename, m_named);
    if (injected != 0
        || ::rename(NativePath(m_temporary).constData(), NativePath(m_resolved).constData()) != 0) {
        const int error = injected != 0 ? injected : errno;
        Discard();
        return CannotWrite(m_named, ErrnoText(error));
    }
    m_temporary.clear();
    return {};
}

QString StagedFile::SyncFolder() const
{
    const QString folder = QFileInfo(m_resolved).absolutePath();
    const int descriptor
        = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QStringLiteral("wrote %1, but cannot open its folder to sync it: %2")
            .arg(m_named, ErrnoText(errno));
    const int injected = InjectedError(WriteStep::SyncFolder, m_named);
    const int result = injected != 0 ? -1 : ::fsync(descriptor);
    const int error = injected != 0 ? injected : errno;
    ::close(descriptor);
    // EINVAL: the file system does not sync folders, and there is nothing more to be done.
    if (result != 0 && error != EINVAL)
        return QStringLiteral("wrote %1, but cannot sync its folder to disk: %2")
            .arg(m_named, ErrnoText(error));
    return {};
}

void StagedFile::Discard()
{
    if (m_temporary.isEmpty())
        return;
    ::unlink(NativePath(m_temporary).constData());
    m_temporary.clear();
}

QString WriteFileChecked(const QString& path, std::string_view bytes)
{
    const FileTarget target = ResolveFileTarget(path);
    if (target.kind == FileTarget::Kind::Stdout) {
        // Whatever the C library holds for stdout goes first, so that the order is kept.
        if (std::fflush(stdout) != 0)
            return QStringLiteral("cannot write to stdout: %1").arg(ErrnoText(errno));
        if (const QString problem = WriteAll(STDOUT_FILENO, bytes); !problem.isEmpty())
            return QStringLiteral("cannot write to stdout: %1").arg(problem);
        return {};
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
        return problem.isEmpty() ? QString() : CannotWrite(path, problem);
    }
    return ReplaceFileChecked(path, bytes);
}

QString ReplaceFileChecked(const QString& path, std::string_view bytes)
{
    StagedFile file;
    if (QString problem = file.Stage(path, bytes); !problem.isEmpty())
        return problem;
    if (QString problem = file.Commit(); !problem.isEmpty())
        return problem;
    return file.SyncFolder();
}

bool IsTemporaryOf(const QString& target, const QString& fileName)
{
    const QString prefix = QFileInfo(target).fileName() + temporaryInfix;
    if (fileName.size() != prefix.size() + randomCharacters || !fileName.startsWith(prefix))
        return false;
    for (qsizetype index = prefix.size(); index < fileName.size(); ++index) {
        const char16_t character = fileName[index].unicode();
        const bool alphanumeric = (character >= u'A' && character <= u'Z')
            || (character >= u'a' && character <= u'z') || (character >= u'0' && character <= u'9');
        if (!alphanumeric)
            return false;
    }
    return true;
}

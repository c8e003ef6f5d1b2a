// The staged file: the temporary beside the target, every write, the fsync and the close
// checked, then the rename and the sync of the folder.

#include "file_writer.h"

#include "file_writer_internal.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

constexpr int temporaryNameAttempts = 100;
constexpr int randomCharacters = 6;
const QLatin1String temporaryInfix(".tmp-");

QString RandomName()
{
    static constexpr char characters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    for (int index = 0; index < randomCharacters; ++index)
        name += QLatin1Char(characters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

std::optional<WriteFault> injectedFault;

} // namespace

std::optional<Outcome> LinkInPlaceAt(const QString& path)
{
    struct stat info { };
    if (::lstat(NativePath(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    return Outcome::Failure(Trouble::LinkInPlace, Fact(path), Fact(QFile::symLinkTarget(path)));
}

// The error the test wants at this step, or 0.
int InjectedError(WriteStep step, const QString& target)
{
    if (!injectedFault || injectedFault->step != step
        || !target.endsWith(injectedFault->targetSuffix))
        return 0;
    return injectedFault->error;
}

void SetWriteFault(std::optional<WriteFault> fault)
{
    injectedFault = std::move(fault);
}

StagedFile::~StagedFile()
{
    Discard();
    CloseFolder();
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : m_named(std::move(other.m_named))
    , m_name(std::move(other.m_name))
    , m_temporary(std::move(other.m_temporary))
    , m_folder(std::exchange(other.m_folder, -1))
{
    other.m_temporary.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        Discard();
        CloseFolder();
        m_named = std::move(other.m_named);
        m_name = std::move(other.m_name);
        m_temporary = std::move(other.m_temporary);
        m_folder = std::exchange(other.m_folder, -1);
        other.m_temporary.clear();
    }
    return *this;
}

void StagedFile::CloseFolder()
{
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

Outcome StagedFile::Stage(
    const QString& target, std::string_view bytes, std::optional<mode_t> mode, LinkRule links)
{
    Discard();
    CloseFolder();
    m_named = target;
    // The folder and the name in it that the rename replaces: where the links lead, or the
    // target as named where a link is not followed.
    QString folder;
    if (links == LinkRule::Follow) {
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
        folder = QFileInfo(resolved.resolved).absolutePath();
        m_name = QFileInfo(resolved.resolved).fileName();
    } else {
        folder = QFileInfo(target).absolutePath();
        m_name = QFileInfo(target).fileName();
    }

    // Every step from here on goes through the folder's descriptor, so that the folder looked
    // at is the one written in, even if its name is meanwhile made to lead elsewhere.
    const int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC
        | (links == LinkRule::RefuseHereAndInFolder ? O_NOFOLLOW : 0);
    m_folder = ::open(NativePath(folder).constData(), folderFlags);
    if (m_folder < 0) {
        const int error = errno;
        if (links == LinkRule::RefuseHereAndInFolder) {
            if (std::optional<Outcome> link = LinkInPlaceAt(folder))
                return std::move(*link);
        }
        return CannotWrite(target, ErrnoText(error));
    }
    const QByteArray name = NativePath(m_name);
    struct stat info { };
    bool exists = false;
    if (::fstatat(m_folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        exists = true;
        if (S_ISLNK(info.st_mode)) {
            // Only where links are followed could it be anything else.
            CloseFolder();
            return LinkInPlaceAt(target).value_or(CannotWrite(target, ErrnoText(ELOOP)));
        }
        if (S_ISDIR(info.st_mode)) {
            CloseFolder();
            return CannotWrite(target, QStringLiteral("it is a folder"));
        }
        if (!S_ISREG(info.st_mode)) {
            CloseFolder();
            return CannotWrite(target, QStringLiteral("it is not a regular file"));
        }
    } else if (errno != ENOENT) {
        const int error = errno;
        CloseFolder();
        return CannotWrite(target, ErrnoText(error));
    }
    // The rename would replace a file that its user may not write (a read-only history, a file
    // on a read-only mount); that is refused as writing into it would be. The effective ids
    // decide, as they do for every other access.
    if (exists && ::faccessat(m_folder, name.constData(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        CloseFolder();
        return CannotWrite(target, ErrnoText(error));
    }
    if (!mode && exists)
        mode = info.st_mode & 07777;

    const QString prefix = m_name + temporaryInfix;
    int descriptor = -1;
    QString temporary;
    for (int attempt = 0; attempt < temporaryNameAttempts && descriptor < 0; ++attempt) {
        temporary = prefix + RandomName();
        if (const int injected = InjectedError(WriteStep::Create, target); injected != 0) {
            CloseFolder();
            return CannotWrite(target, ErrnoText(injected));
        }
        // O_EXCL makes a new file or fails, even where a link stands at the name.
        descriptor = ::openat(m_folder, NativePath(temporary).constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            const int error = errno;
            CloseFolder();
            return CannotWrite(target, ErrnoText(error));
        }
    }
    if (descriptor < 0) {
        CloseFolder();
        return CannotWrite(target, ErrnoText(EEXIST));
    }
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
        CloseFolder();
        return CannotWrite(target, problem);
    }
    return Outcome::Done();
}

Outcome StagedFile::Commit()
{
    if (m_temporary.isEmpty())
        return CannotWrite(m_named, QStringLiteral("nothing was staged"));
    const int injected = InjectedError(WriteStep::Rename, m_named);
    // A rename replaces a link that stands at the name by then; it never writes through it.
    if (injected != 0
        || ::renameat(m_folder, NativePath(m_temporary).constData(), m_folder,
               NativePath(m_name).constData())
            != 0) {
        const int error = injected != 0 ? injected : errno;
        Discard();
        return CannotWrite(m_named, ErrnoText(error));
    }
    m_temporary.clear();
    return Outcome::Done();
}

Outcome StagedFile::SyncFolder() const
{
    if (m_folder < 0)
        return Outcome::Unsynced(Trouble::OpenFolder, Fact(m_named), Fact(ErrnoText(EBADF)));
    const int injected = InjectedError(WriteStep::SyncFolder, m_named);
    const int result = injected != 0 ? -1 : ::fsync(m_folder);
    const int error = injected != 0 ? injected : errno;
    // EINVAL: the file system does not sync folders, and there is nothing more to be done.
    if (result != 0 && error != EINVAL)
        return Outcome::Unsynced(Trouble::SyncFolder, Fact(m_named), Fact(ErrnoText(error)));
    return Outcome::Done();
}

void StagedFile::Discard()
{
    if (m_temporary.isEmpty())
        return;
    ::unlinkat(m_folder, NativePath(m_temporary).constData(), 0);
    m_temporary.clear();
}

Outcome ReplaceFileChecked(const QString& path, std::string_view bytes)
{
    StagedFile file;
    if (Outcome staged = file.Stage(path, bytes); !staged.ok())
        return staged;
    if (Outcome committed = file.Commit(); !committed.ok())
        return committed;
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

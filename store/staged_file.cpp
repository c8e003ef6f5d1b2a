// The staged file: the temporary beside the target, every write, the fsync and the close
// checked, then the rename and the sync of the folder.

#include "file_writer.h"

#include "file_writer_internal.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

Outcome StagedFile::Stage(const QString& target, std::string_view bytes, std::optional<mode_t> mode)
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
    return Outcome::Done();
}

Outcome StagedFile::Commit()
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
    return Outcome::Done();
}

Outcome StagedFile::SyncFolder() const
{
    const QString folder = QFileInfo(m_resolved).absolutePath();
    const int descriptor
        = ::open(NativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return Outcome::Unsynced(Trouble::OpenFolder, Fact(m_named), Fact(ErrnoText(errno)));
    const int injected = InjectedError(WriteStep::SyncFolder, m_named);
    const int result = injected != 0 ? -1 : ::fsync(descriptor);
    const int error = injected != 0 ? injected : errno;
    ::close(descriptor);
    // EINVAL: the file system does not sync folders, and there is nothing more to be done.
    if (result != 0 && error != EINVAL)
        return Outcome::Unsynced(Trouble::SyncFolder, Fact(m_named), Fact(ErrnoText(error)));
    return Outcome::Done();
}

void StagedFile::Discard()
{
    if (m_temporary.isEmpty())
        return;
    ::unlink(NativePath(m_temporary).constData());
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

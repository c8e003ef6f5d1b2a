#include "history_store.h"

#include "history_csv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// A history of 32767 draws with CRLF line ends is about 1.1 MB. Reading stops well beyond that,
// so that a wrong path (a huge log, a device) cannot make the program swallow gigabytes.
constexpr qint64 maxFileBytes = 8 * 1024 * 1024;

// Errors shown at start-up; the rest are summed up in one line.
constexpr int startupErrorsShown = 5;
constexpr int startupErrorsRead = 20;

struct FileReading {
    std::optional<DrawHistory> history;
    QString fileProblem; // set when the file could not be read at all
    std::vector<HistoryFileError> errors; // what is wrong with its text
};

FileReading ReadAndParse(const QString& path, int maxErrors)
{
    FileReading reading;
    const QFileInfo info(path);
    if (!info.exists()) {
        reading.fileProblem = QStringLiteral("cannot read the file: No such file or directory");
        return reading;
    }
    if (info.isDir()) {
        reading.fileProblem = QStringLiteral("it is a folder, not a file");
        return reading;
    }
    // Opening a named pipe would block until something writes to it.
    if (!info.isFile()) {
        reading.fileProblem = QStringLiteral("it is not a regular file");
        return reading;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reading.fileProblem = QStringLiteral("cannot read the file: ") + file.errorString();
        return reading;
    }
    const QByteArray bytes = file.read(maxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        reading.fileProblem = QStringLiteral("cannot read the file: ") + file.errorString();
        return reading;
    }
    if (bytes.size() > maxFileBytes) {
        reading.fileProblem = QStringLiteral("the file is larger than %1 MiB, far larger than a "
                                             "history of %2 draws")
                                  .arg(maxFileBytes / (1024 * 1024))
                                  .arg(maxTotalDraws);
        return reading;
    }
    HistoryParseResult parsed = ParseHistoryCsv(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), maxErrors);
    reading.history = std::move(parsed.history);
    reading.errors = std::move(parsed.errors);
    return reading;
}

QString CannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

QString ErrnoText(int error)
{
    return QString::fromStdString(std::generic_category().message(error));
}

// Creates `folder` and its parents; returns why not when that fails.
QString MakeFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
    if (error)
        return QStringLiteral("cannot create folder %1: %2")
            .arg(folder, QString::fromStdString(error.message()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("cannot create folder %1: Not a directory").arg(folder);
    return {};
}

// The rename that replaced the file is only durable once the folder itself is on disk.
QString SyncFolder(const QString& path, const QString& folder)
{
    const int descriptor
        = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return QStringLiteral("wrote %1, but cannot open its folder to sync it: %2")
            .arg(path, ErrnoText(errno));
    const int result = ::fsync(descriptor);
    const int error = errno;
    ::close(descriptor);
    // EINVAL: the file system does not sync folders, and there is nothing more to be done.
    if (result != 0 && error != EINVAL)
        return QStringLiteral("wrote %1, but cannot sync its folder to disk: %2")
            .arg(path, ErrnoText(error));
    return {};
}

// Moves the file at `path` to the first free name path.invalid-YYYYMMDD-HHMMSS[-N]. Returns the
// new path, or an empty string with `reason` set.
QString MoveAside(const QString& path, const QDateTime& now, QString& reason)
{
    constexpr int maxAttempts = 1000;
    const QString base = path + QStringLiteral(".invalid-") + now.toString(u"yyyyMMdd-HHmmss");
    // The first try has no number and the second ends in -2, so two files moved aside within the
    // same second both keep their contents.
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString candidate
            = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        // exists() follows links and is false for a link to nothing, so such a link has to be
        // asked about separately to count as a taken name.
        const QFileInfo candidateInfo(candidate);
        if (candidateInfo.exists() || candidateInfo.isSymLink())
            continue;
        // QFile::rename never replaces an existing file, so a name taken meanwhile by someone
        // else makes it fail rather than lose that file.
        QFile file(path);
        if (file.rename(candidate))
            return candidate;
        // Tells the two failures apart: a name taken since the check above calls for the next one,
        // while anything else, such as a folder that cannot be written, would fail for every name.
        if (QFileInfo(candidate).exists())
            continue;
        reason = file.errorString();
        return {};
    }
    reason = QStringLiteral("the names up to %1-%2 are all taken").arg(base).arg(maxAttempts);
    return {};
}

} // namespace

QString DefaultHistoryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tallgrass/draws.csv");
}

HistoryReadResult ReadHistoryFile(const QString& path, int maxErrors)
{
    FileReading reading = ReadAndParse(path, maxErrors);
    HistoryReadResult result;
    if (reading.history) {
        result.history = std::move(reading.history);
        return result;
    }
    if (!reading.fileProblem.isEmpty()) {
        result.errorText = path + QStringLiteral(": ") + reading.fileProblem;
        return result;
    }
    QStringList lines;
    for (const HistoryFileError& error : reading.errors) {
        lines << QStringLiteral("%1:%2: %3")
                     .arg(path)
                     .arg(error.line)
                     .arg(QString::fromStdString(error.message));
    }
    result.errorText = lines.join(QLatin1Char('\n'));
    return result;
}

StartupHistory LoadStartupHistory(const QString& path)
{
    return LoadStartupHistory(path, QDateTime::currentDateTime());
}

StartupHistory LoadStartupHistory(const QString& path, const QDateTime& now)
{
    if (!QFileInfo::exists(path))
        return { BuiltInHistory(), {}, {} };
    FileReading reading = ReadAndParse(path, startupErrorsRead);
    if (reading.history)
        return { std::move(*reading.history), {}, {} };

    DrawHistory builtIn = BuiltInHistory();
    QStringList lines;
    if (!reading.fileProblem.isEmpty()) {
        lines << QStringLiteral("The history file %1 could not be used: %2.")
                     .arg(path, reading.fileProblem);
    } else {
        lines << QStringLiteral("The history file %1 could not be used:").arg(path);
        const int shown = std::min(static_cast<int>(reading.errors.size()), startupErrorsShown);
        for (int index = 0; index < shown; ++index) {
            lines << QStringLiteral("line %1: %2")
                         .arg(reading.errors[index].line)
                         .arg(QString::fromStdString(reading.errors[index].message));
        }
        const int unshown = static_cast<int>(reading.errors.size()) - shown;
        if (unshown > 0 && static_cast<int>(reading.errors.size()) < startupErrorsRead)
            lines << QStringLiteral("and %1 more").arg(unshown);
        else if (unshown > 0)
            lines << QStringLiteral("and more");
    }

    QString reason;
    QString saveRefusal;
    const QString movedTo = MoveAside(path, now, reason);
    if (!movedTo.isEmpty()) {
        lines << QStringLiteral("It has been moved to %1.").arg(movedTo);
    } else {
        lines << QStringLiteral("It could not be moved aside (%1), so it is still there; changes "
                                "cannot be saved until it is moved away or repaired and the "
                                "program is started again.")
                     .arg(reason);
        saveRefusal = QStringLiteral("The draw cannot be saved: the history file %1 could not be "
                                     "used at start-up and is still there, and saving would "
                                     "replace it. Move it away or repair it, then start the "
                                     "program again.")
                          .arg(path);
    }
    lines << QStringLiteral("The built-in history of %1 draws is used instead.")
                 .arg(builtIn.totalDraws());
    return { std::move(builtIn), lines.join(QLatin1Char('\n')), saveRefusal };
}

QString SaveHistoryFile(const QString& path, const DrawHistory& history)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QString problem = MakeFolder(folder); !problem.isEmpty())
        return problem;

    const std::string text = FormatHistoryCsv(history);
    // QSaveFile::commit() does not notice a write that fails while it flushes its buffer: it
    // would rename a cut-short file over the old one (seen with a full disk or a file size
    // limit). So the file is written unbuffered, every write is checked, and a failed write
    // cancels the save. commit() also ignores a failed sync, hence the fsync before it.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return CannotWrite(path, file.errorString());
    const auto size = static_cast<qint64>(text.size());
    // A short write is retried with the rest, which then fails with the reason (ENOSPC, EFBIG).
    for (qint64 written = 0; written < size;) {
        const qint64 chunk = file.write(text.data() + written, size - written);
        if (chunk <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return CannotWrite(path, reason);
        }
        written += chunk;
    }
    if (::fsync(file.handle()) != 0) {
        const QString reason = ErrnoText(errno);
        file.cancelWriting();
        return CannotWrite(path, reason);
    }
    // Renames the temporary file over the old one; on failure it removes the temporary file and
    // leaves the old one alone.
    if (!file.commit())
        return CannotWrite(path, file.errorString());
    return SyncFolder(path, folder);
}

HistoryLock::HistoryLock(const QString& historyPath)
    : m_lock(std::make_unique<QLockFile>(historyPath + QStringLiteral(".lock")))
{
    // Qt's default takes over any lock older than 30 seconds, even one whose program still runs
    // and writes. Here a lock is stale only when its process is gone.
    m_lock->setStaleLockTime(0);
}

HistoryLock::~HistoryLock() = default; // QLockFile removes a lock it holds

HistoryLock::Outcome HistoryLock::TryLock()
{
    if (m_lock->isLocked())
        return Outcome::Acquired;
    if (!MakeFolder(QFileInfo(m_lock->fileName()).absolutePath()).isEmpty())
        return Outcome::Unavailable;
    if (m_lock->tryLock(0))
        return Outcome::Acquired;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        return Outcome::HeldByAnother;
    case QLockFile::NoError:
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
        break;
    }
    return Outcome::Unavailable;
}

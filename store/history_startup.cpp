// Reading the history, at start-up and for the companion; moving a bad file aside; removing the
// temporaries a killed save left; and opening the history the program runs on.

#include "history_store.h"

#include "history_csv.h"
#include "history_store_internal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

struct FileReading {
    std::optional<DrawHistory> history;
    // Set when the file could not be read at all; it may well be a good history.
    QString unreadable;
    // Set when the file was read but is too large to be a history.
    QString tooLarge;
    std::vector<HistoryFileError> errors; // what is wrong with its text
    HistoryFileStamp stamp; // the file as read
};

HistoryFileStamp StampOf(const struct stat& info)
{
    return { true, static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
}

FileReading ReadAndParse(const QString& path, int maxErrors)
{
    FileReading reading;
    QByteArray bytes;
    struct stat info { };
    if (QString problem = ReadFileUpTo(path, maxFileBytes, bytes, &info); !problem.isEmpty()) {
        reading.unreadable = problem;
        return reading;
    }
    if (path != QLatin1String("-"))
        reading.stamp = StampOf(info);
    if (bytes.size() > maxFileBytes) {
        reading.tooLarge = QStringLiteral("the file is larger than %1 MiB, far larger than a "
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

// Moves the file at `path` to the first free name path.invalid-YYYYMMDD-HHMMSS[-N]. Returns the
// new path, or an empty string with `reason` set.
QString MoveAside(const QString& path, const QDateTime& now, QString& reason)
{
    constexpr int maxAttempts = 1000;
    const QString base = path + QStringLiteral(".invalid-") + now.toString(u"yyyyMMdd-HHmmss");
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        const QString candidate
            = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        const QFileInfo candidateInfo(candidate);
        if (candidateInfo.exists() || candidateInfo.isSymLink())
            continue;
        // QFile::rename never replaces an existing file, so a name taken meanwhile by someone
        // else makes it fail rather than lose that file.
        QFile file(path);
        if (file.rename(candidate))
            return candidate;
        if (QFileInfo(candidate).exists())
            continue;
        reason = file.errorString();
        return {};
    }
    reason = QStringLiteral("the names up to %1-%2 are all taken").arg(base).arg(maxAttempts);
    return {};
}

} // namespace

HistoryReadResult ReadHistoryFile(const QString& path, int maxErrors)
{
    FileReading reading = ReadAndParse(path, maxErrors);
    HistoryReadResult result;
    if (reading.history) {
        result.history = std::move(reading.history);
        return result;
    }
    if (!reading.unreadable.isEmpty() || !reading.tooLarge.isEmpty()) {
        result.errorText = path + QStringLiteral(": ") + reading.unreadable + reading.tooLarge;
        return result;
    }
    result.errorText = FileErrorLines(path, reading.errors);
    return result;
}

QString FileErrorLines(const QString& path, const std::vector<HistoryFileError>& errors)
{
    QStringList lines;
    for (const HistoryFileError& error : errors) {
        lines << QStringLiteral("%1:%2: %3")
                     .arg(path)
                     .arg(error.line)
                     .arg(QString::fromStdString(error.message));
    }
    return lines.join(QLatin1Char('\n'));
}

HistoryFileStamp StampHistoryFile(const QString& path)
{
    struct stat info { };
    if (::stat(NativePath(path).constData(), &info) != 0)
        return {};
    return StampOf(info);
}

StartupHistory LoadStartupHistory(const QString& path)
{
    return LoadStartupHistory(path, QDateTime::currentDateTime());
}

StartupHistory LoadStartupHistory(const QString& path, const QDateTime& now)
{
    // Absent means no entry at all; a link to nothing is the user's and cannot be read.
    struct stat entry { };
    if (::lstat(NativePath(path).constData(), &entry) != 0 && errno == ENOENT) {
        StartupHistory start { BuiltInHistory() };
        start.path = path;
        return start;
    }
    FileReading reading = ReadAndParse(path, startupErrorsRead);
    if (reading.history) {
        StartupHistory start { std::move(*reading.history) };
        start.path = path;
        start.stamp = reading.stamp;
        return start;
    }
    StartupHistory start { BuiltInHistory() };
    start.path = path;
    if (!reading.unreadable.isEmpty()) {
        start.found = StartupHistory::Found::Unreadable;
        start.why = reading.unreadable;
    } else {
        start.found = StartupHistory::Found::Invalid;
        start.why = reading.tooLarge;
        start.errors = std::move(reading.errors);
        start.movedTo = MoveAside(path, now, start.moveProblem);
    }
    start.stamp = StampHistoryFile(path);
    return start;
}

ProgramHistory OpenProgramHistory(const HistoryLocation& location)
{
    return OpenProgramHistory(location, QDateTime::currentDateTime());
}

ProgramHistory OpenProgramHistory(const HistoryLocation& location, const QDateTime& now)
{
    ProgramHistory program;
    if (location.path.isEmpty()) {
        program.placeProblem = location.problem;
        return program;
    }
    program.path = location.path;
    program.lock = std::make_unique<HistoryLock>(location.path);
    // A command of the companion that holds it lets go in a moment.
    program.locked = program.lock->LockWaiting(companionLockPatience);
    if (program.locked == HistoryLock::Result::HeldByAnother) {
        program.anotherCopyRuns = true;
        return program;
    }
    if (program.locked == HistoryLock::Result::Acquired)
        RemoveLeftoverTemporaries(location.path);
    program.start = LoadStartupHistory(location.path, now);
    return program;
}

int RemoveLeftoverTemporaries(const QString& path)
{
    const QString backup = path + QStringLiteral(".bak");
    // The writer puts a temporary beside the file its links lead to, so both folders are looked
    // at when the history is a link.
    QStringList folders { QFileInfo(path).absolutePath() };
    const FileTarget target = ResolveFileTarget(path);
    if (target.kind == FileTarget::Kind::Regular || target.kind == FileTarget::Kind::Missing) {
        const QString resolvedFolder = QFileInfo(target.resolved).absolutePath();
        if (!folders.contains(resolvedFolder))
            folders << resolvedFolder;
    }
    int removed = 0;
    for (const QString& folder : folders) {
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : names) {
            const bool ours = IsTemporaryOf(path, name) || IsTemporaryOf(backup, name)
                || (target.kind != FileTarget::Kind::Unusable
                    && IsTemporaryOf(target.resolved, name));
            const QString file = folder + QLatin1Char('/') + name;
            struct stat info { };
            if (!ours || ::lstat(NativePath(file).constData(), &info) != 0
                || !S_ISREG(info.st_mode))
                continue;
            removed += ::unlink(NativePath(file).constData()) == 0;
        }
    }
    return removed;
}

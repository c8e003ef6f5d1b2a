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

// Errors shown at start-up; the rest are summed up in one line.
constexpr int startupErrorsShown = 5;
constexpr int startupErrorsRead = 20;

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

StartupHistory UnreadableAtStartup(const QString& path, const QString& why)
{
    DrawHistory builtIn = BuiltInHistory();
    const QString problem
        = QStringLiteral("The history file %1 cannot be read: %2.\nIt has been left as it is. The "
                         "built-in history of %3 draws is used instead, and changes cannot be "
                         "saved: fix the file (or move it away) and start the program again.")
              .arg(path, why)
              .arg(builtIn.totalDraws());
    const QString refusal
        = QStringLiteral("Changes cannot be saved: the history file %1 could not be read at "
                         "start-up (%2), and saving would replace it. Fix the file (or move it "
                         "away), then start the program again.")
              .arg(path, why);
    return { std::move(builtIn), problem, refusal, StampHistoryFile(path) };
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
    if (::lstat(NativePath(path).constData(), &entry) != 0 && errno == ENOENT)
        return { BuiltInHistory(), {}, {}, {} };
    FileReading reading = ReadAndParse(path, startupErrorsRead);
    if (reading.history)
        return { std::move(*reading.history), {}, {}, reading.stamp };
    if (!reading.unreadable.isEmpty())
        return UnreadableAtStartup(path, reading.unreadable);

    DrawHistory builtIn = BuiltInHistory();
    QStringList lines;
    if (!reading.tooLarge.isEmpty()) {
        lines << QStringLiteral("The history file %1 could not be used: %2.")
                     .arg(path, reading.tooLarge);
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
        saveRefusal = QStringLiteral("Changes cannot be saved: the history file %1 could not be "
                                     "used at start-up and is still there, and saving would "
                                     "replace it. Move it away or repair it, then start the "
                                     "program again.")
                          .arg(path);
    }
    lines << QStringLiteral("The built-in history of %1 draws is used instead.")
                 .arg(builtIn.totalDraws());
    return { std::move(builtIn), lines.join(QLatin1Char('\n')), saveRefusal,
        StampHistoryFile(path) };
}

ProgramHistory OpenProgramHistory(const HistoryLocation& location)
{
    return OpenProgramHistory(location, QDateTime::currentDateTime());
}

ProgramHistory OpenProgramHistory(const HistoryLocation& location, const QDateTime& now)
{
    ProgramHistory program;
    if (location.path.isEmpty()) {
        DrawHistory builtIn = BuiltInHistory();
        program.message = QStringLiteral("The draw history cannot be kept on disk: %1.\nThe "
                                         "built-in history of %2 draws is used, and changes "
                                         "cannot be saved. Set HOME to your home folder and start "
                                         "the program again.")
                              .arg(location.problem)
                              .arg(builtIn.totalDraws());
        program.start = { std::move(builtIn), {},
            QStringLiteral("Changes cannot be saved: %1. Set HOME to your home folder, then "
                           "start the program again.")
                .arg(location.problem),
            {} };
        return program;
    }
    program.path = location.path;
    program.lock = std::make_unique<HistoryLock>(location.path);
    const HistoryLock::Outcome outcome = program.lock->TryLock();
    if (outcome == HistoryLock::Outcome::HeldByAnother) {
        program.anotherCopyRuns = true;
        program.message = program.lock->problem();
        return program;
    }
    if (outcome == HistoryLock::Outcome::Acquired)
        RemoveLeftoverTemporaries(location.path);

    program.start = LoadStartupHistory(location.path, now);
    QStringList messages;
    if (!program.start.problem.isEmpty())
        messages << program.start.problem;
    if (outcome == HistoryLock::Outcome::Unavailable) {
        // Without the lock another copy could run beside this one, and each save would undo the
        // other's.
        messages << QStringLiteral("The history is shown, but changes cannot be saved in this "
                                   "run: %1. Fix that and start the program again.")
                        .arg(program.lock->problem());
        if (program.start.saveRefusal.isEmpty())
            program.start.saveRefusal
                = QStringLiteral("Changes cannot be saved: %1, and without it another copy of "
                                 "the program could write the same history. Fix that, then "
                                 "start the program again.")
                      .arg(program.lock->problem());
    }
    program.message = messages.join(QStringLiteral("\n\n"));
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

// The versions of the history: keeping one, listing and reading them, and removing the oldest.

#include "history_versions.h"

#include "draw_calendar.h"
#include "history_csv.h"
#include "history_store_internal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

namespace {

// Turns a folder of paired files into a numbered list of histories that can be put back.
// ReadFolder is the base of it: a single scan yields the whole versions, the leftovers and the
// highest number in use, and the listing, the undo search, the numbering of a new version and the
// pruning all work from such a scan. No state is held between calls, so the folder itself is the
// record. Keeping must come before the history is changed and pruning after it, both under the
// history's lock. The last functions word the changes and draws that notes and messages show.
const QLatin1String copySuffix(".csv");
const QLatin1String noteSuffix(".txt");

// "v0017-20270103-140215.csv" and its note; a temporary of either while it is written.
const QRegularExpression& VersionName()
{
    // Group 1 is the number, group 2 the time, group 3 the kind of file. Nine digits at most keep
    // the number within an int, so toInt cannot overflow.
    static const QRegularExpression name(
        QStringLiteral(R"(^v(\d{1,9})-(\d{8}-\d{6})\.(csv|txt)$)"));
    return name;
}

QString NoteText(const QDateTime& now, const QString& change, bool builtIn)
{
    QString oneLine = change;
    // ReadNote takes a note line by line, so a newline inside the change would cut it short, or
    // let its second half pass for a line such as "kept: ".
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QString text = QStringLiteral(
        "# A version of the Tallgrass draw history: the .csv beside this note holds the history\n"
        "# as it was before the change below. tallgrass-cli history undo --to V puts it back.\n");
    // An ISO date in plain local time carries no offset. Fixing the offset first writes it out, as
    // in 2027-01-03T14:02:15+01:00, so the note still names the same moment when read in another
    // time zone.
    text += QStringLiteral("kept: %1\n")
                .arg(now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate));
    text += QStringLiteral("change: %1\n").arg(oneLine);
    if (builtIn)
        text += QStringLiteral("before: the built-in history (there was no history file yet)\n");
    return text;
}

// The note at `path` read into `version`; false when it is no note of ours.
bool ReadNote(const QString& path, HistoryVersion& version)
{
    QByteArray bytes;
    // A note is a few lines; anything far larger is not one.
    if (!ReadFileUpTo(path, 64 * 1024, bytes).isEmpty() || bytes.size() > 64 * 1024)
        return false;
    bool haveTime = false;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("kept: "))) {
            version.kept = QDateTime::fromString(line.mid(6).trimmed(), Qt::ISODate).toLocalTime();
            haveTime = version.kept.isValid();
        } else if (line.startsWith(QLatin1String("change: "))) {
            version.change = line.mid(8).trimmed();
        } else if (line.startsWith(QLatin1String("before: the built-in history"))) {
            version.builtIn = true;
        }
    }
    // Only a readable time is required; a note without its change line still counts, with an empty
    // change.
    return haveTime;
}

struct FolderEntries {
    std::vector<HistoryVersion> versions; // whole ones, newest first
    QStringList leftovers; // copies without their note, and temporaries of either
    int highestNumber = 0; // of any file named as a version, whole or not
};

FolderEntries ReadFolder(const QString& folder)
{
    FolderEntries entries;
    const QStringList names
        = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    std::set<QString> notes;
    // The notes are gathered in a pass of their own because a .csv sorts before its .txt: a single
    // pass would meet each copy before knowing whether it has a note.
    for (const QString& name : names) {
        const QRegularExpressionMatch match = VersionName().match(name);
        if (match.hasMatch() && match.captured(3) == QLatin1String("txt"))
            notes.insert(name.chopped(noteSuffix.size()));
    }
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        const QRegularExpressionMatch match = VersionName().match(name);
        if (!match.hasMatch()) {
            // A temporary the writer left when a version's write was killed.
            const qsizetype infix = name.indexOf(QLatin1String(".tmp-"));
            // For "v0017-20270103-140215.csv.tmp-XXXXXX" the part before the infix must itself be
            // a version's name. Other files in the folder are passed over and so never removed.
            if (infix > 0 && VersionName().match(name.left(infix)).hasMatch()
                && IsTemporaryOf(folder + QLatin1Char('/') + name.left(infix), name))
                entries.leftovers << path;
            continue;
        }
        const int number = match.captured(1).toInt();
        // Counted before any check, so a copy without its note, or a pair rejected below, still
        // blocks its number from being given out again.
        entries.highestNumber = std::max(entries.highestNumber, number);
        // Both suffixes are four characters long, so the same chop gives the stem of a copy and of
        // a note.
        const QString stem = name.chopped(copySuffix.size());
        if (match.captured(3) == QLatin1String("csv")) {
            if (notes.count(stem) == 0)
                entries.leftovers << path;
            continue;
        }
        // Only notes get this far, so each pair is entered once. A note whose copy is gone fails
        // the lstat and becomes neither a version nor a leftover.
        HistoryVersion version;
        version.number = number;
        version.copyPath = folder + QLatin1Char('/') + stem + copySuffix;
        version.notePath = path;
        struct stat info { };
        // Only files of their own: a link named as a version is none.
        if (::lstat(NativePath(version.copyPath).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || ::lstat(NativePath(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
            || !ReadNote(path, version))
            continue;
        entries.versions.push_back(std::move(version));
    }
    // The order of names is not enough: as text, v10000 comes before v9999.
    std::sort(entries.versions.begin(), entries.versions.end(),
        [](const HistoryVersion& a, const HistoryVersion& b) { return a.number > b.number; });
    return entries;
}

void RemoveFile(const QString& path)
{
    ::unlink(NativePath(path).constData());
}

// The folder goes too when nothing is left in it, so that a change that failed leaves nothing.
void RemoveFolderIfEmpty(const QString& folder)
{
    ::rmdir(NativePath(folder).constData());
}

} // namespace

QString VersionsFolder(const QString& historyPath)
{
    // absolutePath does not follow links, so when the history is a link the versions lie beside
    // the link, not beside the file it leads to.
    return QFileInfo(historyPath).absolutePath() + QStringLiteral("/versions");
}

std::vector<HistoryVersion> ListHistoryVersions(const QString& historyPath)
{
    return ReadFolder(VersionsFolder(historyPath)).versions;
}

HistoryReadResult ReadHistoryVersion(const HistoryVersion& version)
{
    // One error is enough to show that the copy holds no history.
    return ReadHistoryFile(version.copyPath, 1);
}

std::optional<VersionToPutBack> VersionToUndo(
    const QString& historyPath, const std::optional<DrawHistory>& current)
{
    // Goes from the newest down and passes over copies that cannot be read or parsed. If version
    // 17 equals the current history and 16 differs, 16 is returned.
    for (const HistoryVersion& version : ListHistoryVersions(historyPath)) {
        HistoryReadResult read = ReadHistoryVersion(version);
        if (read.history && (!current || *read.history != *current))
            return VersionToPutBack { version, std::move(*read.history) };
    }
    return std::nullopt;
}

std::optional<VersionToPutBack> LastGoodVersion(const QString& historyPath)
{
    // With no current history nothing is compared, so the first version that parses is taken.
    return VersionToUndo(historyPath, std::nullopt);
}

std::optional<HistoryVersion> FindHistoryVersion(const QString& historyPath, int number)
{
    for (HistoryVersion& version : ListHistoryVersions(historyPath)) {
        if (version.number == number)
            return std::move(version);
    }
    return std::nullopt;
}

Outcome KeepHistoryVersion(const QString& historyPath, std::string_view bytes,
    std::optional<mode_t> mode, bool builtIn, const QString& change, const QDateTime& now,
    HistoryVersion& kept)
{
    const QString folder = VersionsFolder(historyPath);
    // The versions are copies of the history: a link in the folder's place would have them
    // written wherever it leads.
    if (std::optional<Outcome> link = LinkInPlaceAt(folder))
        return *link;
    if (Outcome made = MakeFolder(folder); !made.ok())
        return made;
    kept = {};
    // With 17 the highest in the folder this gives 18, and 1 in an empty one. Two writers scanning
    // at once would get the same number, which is why the lock matters here.
    kept.number = ReadFolder(folder).highestNumber + 1;
    kept.kept = now;
    kept.change = change;
    kept.builtIn = builtIn;
    // The number is padded to four digits, not cut to them: 17 becomes 0017 and 12345 stays whole.
    const QString stem = folder
        + QStringLiteral("/v%1-%2")
              .arg(kept.number, 4, 10, QLatin1Char('0'))
              .arg(now.toString(u"yyyyMMdd-HHmmss"));
    kept.copyPath = stem + copySuffix;
    kept.notePath = stem + noteSuffix;

    // Written with the history's own permission bits: a private history stays private.
    StagedFile copy;
    Outcome copied = copy.Stage(kept.copyPath, bytes, mode, LinkRule::RefuseHereAndInFolder);
    if (copied.ok())
        copied = copy.Commit();
    if (!copied.ok()) {
        // Takes effect only when this would have been the first version; rmdir fails on a folder
        // that still holds files.
        RemoveFolderIfEmpty(folder);
        return copied;
    }
    const QByteArray note = NoteText(now, change, builtIn).toUtf8();
    StagedFile noteFile;
    Outcome staged = noteFile.Stage(kept.copyPath.chopped(copySuffix.size()) + noteSuffix,
        std::string_view(note.constData(), static_cast<std::size_t>(note.size())), mode,
        LinkRule::RefuseHereAndInFolder);
    if (staged.ok())
        staged = noteFile.Commit();
    if (!staged.ok()) {
        // The copy is already under its final name here, so it has to be removed by hand.
        RemoveFile(kept.copyPath);
        RemoveFolderIfEmpty(folder);
        return staged;
    }
    // One sync of the folder makes both renames last.
    if (Outcome synced = noteFile.SyncFolder(); !synced.ok()) {
        DropHistoryVersion(kept);
        // Handed on as a failure whatever kind SyncFolder reported, since the version is gone
        // again and the change must not go ahead without it.
        return Outcome::Failure(synced.trouble, synced.path, synced.reason);
    }
    return Outcome::Done();
}

void DropHistoryVersion(const HistoryVersion& version)
{
    // The note first: without it the copy is no version any more.
    RemoveFile(version.notePath);
    RemoveFile(version.copyPath);
    RemoveFolderIfEmpty(QFileInfo(version.notePath).absolutePath());
}

void PruneHistoryVersions(const QString& historyPath)
{
    // Nothing is removed through a link in the folder's place.
    if (LinkInPlaceAt(VersionsFolder(historyPath)))
        return;
    const FolderEntries entries = ReadFolder(VersionsFolder(historyPath));
    // The list is newest first, so with 23 versions indexes 20, 21 and 22 are dropped, the three
    // oldest. With 20 or fewer the loop does not run.
    for (std::size_t index = versionsKept; index < entries.versions.size(); ++index)
        DropHistoryVersion(entries.versions[index]);
    for (const QString& leftover : entries.leftovers) {
        // Leftovers were picked by name alone, so the type is checked here; a link with such a
        // name stays.
        struct stat info { };
        if (::lstat(NativePath(leftover).constData(), &info) == 0 && S_ISREG(info.st_mode))
            RemoveFile(leftover);
    }
}

QString EntryChange(const DrawHistory& before, int archiveIndex)
{
    const int number = DrawNumberOf(before, archiveIndex);
    // With 371 draws before the change, index 371 is a new draw and 370 an existing one. For a new
    // draw DrawNumber is thus asked about an index one past the end.
    return archiveIndex >= before.totalDraws() ? QStringLiteral("draw %1 entered").arg(number)
                                               : QStringLiteral("draw %1 changed").arg(number);
}

QString ImportChange()
{
    return QStringLiteral("history imported");
}

QString UndoChange()
{
    return QStringLiteral("undo");
}

QString UndoToChange(int number)
{
    return QStringLiteral("undo to version %1").arg(number);
}

QString LastGoodVersionChange()
{
    return QStringLiteral("last good version put back");
}

int DrawNumberOf(const DrawHistory& history, int index)
{
    return history.DrawNumber(index);
}

QString DrawNumberAndDate(const DrawHistory& history, int index)
{
    // The date comes from the schedule index, not the archive index, because the history may begin
    // at a later draw than the game's first.
    return QStringLiteral("draw %1, %2")
        .arg(DrawNumberOf(history, index))
        .arg(QString::fromStdString(IsoDrawDate(history.ScheduleIndex(index))));
}

QString LastDrawText(const DrawHistory& history)
{
    // Needs at least one draw: an empty history would give index -1.
    return DrawNumberAndDate(history, history.totalDraws() - 1);
}

// history merge: a results file in the shapes players download, merged onto the user's history
// under its lock, through the same backup and checked replacement as history import.
#include "cli_commands.h"
#include "cli_merge_results.h"
#include "cli_options.h"
#include "cli_history_source.h"
#include "cli_support.h"
#include "draw_calendar.h"
#include "history_store.h"
#include "history_versions.h"
#include "results_file.h"
#include "results_text.h"

#include <QCommandLineOption>

#include <memory>

namespace {

// The orders of dates as the companion names them: by the options that give them.
DateOrderWords CompanionDateOrderWords()
{
    // Handed to both planners and to ReadingNotes, so that their messages about an unclear date
    // order name options the user can type here.
    return { .dayFirst = "--day-first",
        .monthFirst = "--month-first",
        .asked = "was given",
        .choose = "give --day-first or --month-first",
        .chooseInError = true };
}

QString DateText(int index)
{
    return QString::fromStdString(IsoDrawDate(index));
}

// The numbers keep the order the draw holds them in, without spaces, as in [3,7,12]. Each
// std::uint8_t is promoted to int, so it is written as a number and not as a character.
QString JsonNumbers(const Draw& draw)
{
    QStringList numbers;
    for (const std::uint8_t number : draw.numbers)
        numbers << QString::number(number);
    return QLatin1Char('[') + numbers.join(QLatin1Char(',')) + QLatin1Char(']');
}

// A negative index means there is no such draw and becomes a bare null, not a quoted one.
QString JsonDate(int index)
{
    return index < 0 ? QStringLiteral("null")
                     : QLatin1Char('"') + DateText(index) + QLatin1Char('"');
}

QString JsonString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            quoted += QLatin1String("\\n");
        else if (c.unicode() < 0x20)
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// Schedule indices count from 0 and the game's numbers from 1, so index 0 is draw 1. A negative
// index, meaning no such draw, gives null.
QString JsonDraw(int index)
{
    return index < 0 ? QStringLiteral("null") : QString::number(index + 1);
}

// The fields in the order the help lists them; draws by the game's number, counted from 1.
// `refused` is the reason of a refused merge, left out when it went through.
QString PlanJson(const MergePlan& plan, const std::vector<int>& passedOver, const QString& refused)
{
    QStringList conflicts;
    for (const MergeConflict& conflict : plan.conflicts)
        conflicts << QStringLiteral("{\"draw\":%1,\"date\":%2,\"ours\":%3,\"theirs\":%4}")
                         .arg(conflict.index + 1)
                         .arg(JsonDate(conflict.index), JsonNumbers(conflict.ours),
                             JsonNumbers(conflict.theirs));
    QStringList missing;
    for (const int index : plan.missing)
        missing << JsonDate(index);
    // Ends inside the open passedOver array, which the loop below fills and the next append
    // closes. The numbers go in one by one, then the built texts together in a single arg call.
    QString json = QStringLiteral("{\"appended\":%1,\"same\":%2,\"replaced\":%3,\"conflicts\":[%4],"
                                  "\"missing\":[%5],\"firstAppended\":%6,\"lastAppended\":%7,"
                                  "\"passedOver\":[")
                       .arg(plan.appended)
                       .arg(plan.same)
                       .arg(plan.replaced)
                       .arg(conflicts.join(QLatin1Char(',')), missing.join(QLatin1Char(',')),
                           JsonDate(plan.firstAppended), JsonDate(plan.lastAppended));
    // Written straight into the one string: a file may pass over millions of lines.
    json.reserve(json.size() + static_cast<qsizetype>(passedOver.size()) * 8 + 512);
    for (std::size_t place = 0; place < passedOver.size(); ++place) {
        if (place > 0)
            json += QLatin1Char(',');
        json += QString::number(passedOver[place]);
    }
    json += QStringLiteral("],\"beforeHistory\":%1,\"newHistory\":%2,\"fileDraws\":%3,"
                           "\"firstDraw\":%4,\"firstDate\":%5,\"lastDraw\":%6,\"lastDate\":%7,"
                           "\"historyLastDraw\":%8,\"historyLastDate\":%9")
                .arg(plan.beforeHistory)
                .arg(plan.newHistory ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(plan.fileDraws)
                .arg(JsonDraw(plan.oldestInFile), JsonDate(plan.oldestInFile),
                    JsonDraw(plan.newestInFile), JsonDate(plan.newestInFile),
                    JsonDraw(plan.newestOurs), JsonDate(plan.newestOurs));
    // Comes last so that the object is complete with or without it; an empty reason leaves the key
    // out altogether.
    if (!refused.isEmpty())
        json += QStringLiteral(",\"refused\":") + JsonString(refused);
    json += QStringLiteral("}\n");
    return json;
}

// Runs of consecutive schedule indices in `indices` (ascending), as first and last.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& indices)
{
    // Indices 5, 6, 7, 10 give the pairs (5, 7) and (10, 10). Only the latest run is compared, so
    // unsorted input would split runs that belong together.
    std::vector<std::pair<int, int>> runs;
    for (const int index : indices) {
        if (!runs.empty() && runs.back().second + 1 == index)
            runs.back().second = index;
        else
            runs.emplace_back(index, index);
    }
    return runs;
}

// The conflicts, a line each, and the missing draws, a line for each run of them, for the
// human summary; --list-missing gives every missing date.
QString PlanLists(const MergePlan& plan)
{
    QString text;
    for (const MergeConflict& conflict : plan.conflicts)
        text += QString::fromStdString(MergeConflictText(conflict)) + QLatin1Char('\n');
    // Both ends of a run count, hence last - first + 1: indices 5 to 7 are 3 draws. A run of one
    // is printed as a single date without a count.
    for (const auto& [first, last] : Runs(plan.missing)) {
        text += first == last ? QStringLiteral("missing: %1\n").arg(DateText(first))
                              : QStringLiteral("missing: %1 .. %2 (%3 draws)\n")
                                    .arg(DateText(first), DateText(last),
                                        QString::fromStdString(WithThousands(last - first + 1)));
    }
    return text;
}

// A file that does not join the history, in at most five lines: where the history ends, what
// the file holds, how many draws lie between, and the two ways out.
QString NotJoiningMessage(const MergePlan& plan)
{
    const auto draw = [](int index) { return QString::fromStdString(DrawNumberAndDate(index)); };
    // Neither end counts. If the history ends at index 100 and the file starts at 105, the draws
    // 101 to 104 lie between, and 105 - 100 - 1 is 4.
    const int between = plan.oldestInFile - plan.newestOurs - 1;
    // The draw to reach back to is the history's own newest, written as the game's number: index
    // 100 is named as draw 101. The remark in brackets appears only when the file has fewer draws
    // than ringSize, since --new-history could not take it as it is.
    return QStringLiteral(
        "tallgrass-cli: merge refused: the file does not join the history; nothing changed\n"
        "  the history ends with %1\n"
        "  the file holds %2 .. %3\n"
        "  the schedule held %4 between them (--list-missing prints their dates)\n"
        "  merge a file that reaches back to draw %5, or start a new history from this "
        "file's draws with --new-history%6\n")
        .arg(draw(plan.newestOurs), draw(plan.oldestInFile), draw(plan.newestInFile),
            QString::fromStdString(WithThousands(between)) + (between == 1 ? " draw" : " draws"),
            QString::number(plan.newestOurs + 1),
            plan.fileDraws < ringSize ? QStringLiteral(" (it needs %1 draws; the file holds %2)")
                                            .arg(ringSize)
                                            .arg(plan.fileDraws)
                                      : QString());
}

// The history's newest draw, the game's number.
int LastDrawNumber(const DrawHistory& history)
{
    return history.ScheduleIndex(history.totalDraws() - 1) + 1;
}

// The user's history to merge onto; an invalid or unreadable file ends the command.
CliResult<DrawHistory> UsersHistory(const QString& path)
{
    // Without a file at that path ReadUsersHistory yields the built-in history, so a first merge
    // still has draws to plan against.
    return ReadUsersHistory(
        path, QStringLiteral("tallgrass-cli: the history is not valid; nothing merged"));
}

} // namespace

// Parses the bytes once, plans them onto the user's history, and then lists, refuses, or writes
// and reports. The plan made without the lock only decides whether the lock is needed; what is
// written comes from a second plan made while holding it. The result carries the exit to give and,
// apart from it, how the merge ended, so a caller can tell a refusal from a failure and a finished
// merge from one that found nothing new.
ResultsMergeEnd MergeResults(const ResultsMerge& merge)
{
    using Ended = ResultsMergeEnd::Ended;
    // Failed and refused ends carry an empty summary and 0 as the last draw, so those two fields
    // mean something only for the other ends.
    const auto failed = [](CliExit exit) {
        return ResultsMergeEnd { std::move(exit), Ended::Failed, {}, 0 };
    };
    const auto refused = [](CliExit exit) {
        return ResultsMergeEnd { std::move(exit), Ended::Refused, {}, 0 };
    };
    const bool dryRun = merge.dryRun;
    const bool json = merge.json;
    const bool newHistory = merge.newHistory;
    const HistoryLocation location = UserHistoryLocation();
    if (location.path.isEmpty())
        return failed(
            DataError(QStringLiteral("tallgrass-cli: %1; nothing changed").arg(location.problem)));

    // A merge that is refused or changes nothing needs no lock and makes nothing; one that
    // writes is planned again under the lock it writes under, on the history as it is then.
    const ResultsFile results
        = ReadResultsOfBytes(merge.source, merge.bytes, merge.options.reading);
    // Runs once before the lock and perhaps again under it. The parsed results are shared by both
    // runs, so the second plan can differ only through the history passed in. The replace option
    // has no part in a new history.
    const auto planOnto = [&](const DrawHistory& ours) {
        return newHistory
            ? PlanNewHistoryOfFile(ours, results, CompanionDateOrderWords())
            : PlanMergeOfFile(ours, results, merge.options.replace, CompanionDateOrderWords());
    };
    // Not const, because it is read again once the lock is held.
    CliResult<DrawHistory> ours = UsersHistory(location.path);
    if (ours.ends())
        return failed(ours.exit());
    ResultsFilePlan planned = planOnto(*ours);
    // Answered before the lock, since listing writes nothing. Only unreadable lines stop it: a
    // file that does not join the history still gets its dates printed, and NotJoiningMessage
    // sends the user here for exactly that.
    if (merge.listMissing) {
        if (planned.plan.refusal == MergeRefusal::BadLines)
            return refused(DataError(planned.problem));
        QString dates;
        for (const int index : planned.plan.missing)
            dates += DateText(index) + QLatin1Char('\n');
        return { PrintOut(dates).value_or(Success()), Ended::NothingNew, {},
            LastDrawNumber(*ours) };
    }
    // Declared outside the branch so that the lock is held until the function returns, past the
    // write below. It stays null for a dry run and for a plan with nothing to write.
    std::unique_ptr<HistoryLock> lock;
    if (!dryRun && planned.plan.merged) {
        lock = std::make_unique<HistoryLock>(location.path);
        if (const HistoryLock::Result taken = lock->LockWaiting(companionLockPatience);
            taken != HistoryLock::Result::Acquired) {
            // A caller may choose its own status for a lock held by someone else. If that status
            // is exitInvalidData, or the lock failed for another reason, the general refusal below
            // is used.
            if (taken == HistoryLock::Result::HeldByAnother
                && merge.lockHeldStatus != exitInvalidData)
                return failed({ merge.lockHeldStatus,
                    QStringLiteral("tallgrass-cli: the lock %1 is held by %2; try again later "
                                   "(nothing changed)")
                        .arg(lock->lockPath(), QString::fromStdString(lock->Refusal().holder)) });
            return failed(*AfterWrite(LockRefusal(*lock)));
        }
        // Another process may have changed the history between the first read and the lock.
        // Writing the first plan would drop its draws, so both the history and the plan are
        // renewed. The new plan may turn out refused or have nothing to merge, and the code below
        // handles it like a first one.
        ours = UsersHistory(location.path);
        if (ours.ends())
            return failed(ours.exit());
        planned = planOnto(*ours);
    }
    const MergePlan& plan = planned.plan;
    const std::vector<int>& passedOver = results.read.passedOver;
    const QString notes = ReadingNotes(results, CompanionDateOrderWords());
    // With --json the plan goes to stdout before the error is returned, so a script gets the
    // reason in both places. A failure to print takes precedence over the refusal.
    if (plan.refusal == MergeRefusal::BadLines) {
        if (json) {
            if (std::optional<CliExit> printFailed
                = PrintOut(PlanJson(plan, passedOver, planned.problem)))
                return failed(*printFailed);
        }
        // The caller's own wording replaces the general problem only if it gave one, no draw was
        // read, and the bytes look like a page.
        if (!merge.noTableProblem.isEmpty() && results.read.draws.empty()
            && SniffResults(merge.bytes).kind == ResultsFileKind::Page)
            return refused(DataError(merge.noTableProblem));
        return refused(DataError(planned.problem));
    }
    // The remaining refusals share one reason text, used both in the JSON and in the error. A
    // conflict also names the option that would resolve it.
    if (plan.refusal != MergeRefusal::None) {
        QString reason = QString::fromStdString(MergeRefusalText(plan));
        if (plan.refusal == MergeRefusal::Conflicts)
            reason += QStringLiteral("; --replace takes the file's numbers");
        if (json) {
            if (std::optional<CliExit> printFailed = PrintOut(PlanJson(plan, passedOver, reason)))
                return failed(*printFailed);
        }
        // This refusal has a message of several lines with the ways out. Under --json the single
        // line below is used instead, as the plan has already been printed.
        if (plan.refusal == MergeRefusal::NotJoining && !json)
            return refused(DataError(NotJoiningMessage(plan)));
        // The notes and the lists of conflicts and missing draws are added only for the human
        // reader; under --json the lists are in the object printed above.
        return refused(DataError(
            QStringLiteral("tallgrass-cli: merge refused: %1; nothing changed\n").arg(reason)
            + (json ? QString()
                    : (notes.isEmpty() ? QString() : notes + QLatin1Char('\n'))
                        + PlanLists(plan))));
    }

    // True only if the lock was taken: without a lock the plan is still the first one, which had
    // nothing merged or was a dry run. The dereference of lock below depends on this.
    const bool written = plan.merged && !dryRun;
    QString kept;
    if (written) {
        const Outcome done
            = ReplaceHistoryFile(*lock, location.path, *plan.merged, MergeChange(plan));
        if (std::optional<CliExit> writeFailed = AfterWrite(done))
            return failed(*writeFailed);
        // No backup path leaves kept empty, and the summary then says nothing about a previous
        // history.
        if (!done.backupPath.empty())
            kept = QStringLiteral(" (the previous history is kept as %1)")
                       .arg(QString::fromStdString(done.backupPath));
    }
    // The flag is set only for a dry run that has something to merge; a dry run with nothing new
    // gets the same summary as a real one.
    const QString summary = QString::fromStdString(MergeSummary(plan, dryRun && plan.merged));
    // The JSON only when asked for: a file may pass over millions of lines.
    QString report = json ? PlanJson(plan, passedOver, {}) : QString();
    if (!json) {
        report = summary + (dryRun ? QStringLiteral(" (dry run, nothing written)") : kept)
            + QLatin1Char('\n') + (notes.isEmpty() ? QString() : notes + QLatin1Char('\n'))
            + PlanLists(plan);
        // Said only when nothing was merged, so ours is still the history that stands.
        if (merge.sayBehind && !plan.merged)
            report += QString::fromStdString(HistoryBehindText(*ours, LocalToday()))
                + QLatin1Char('\n');
    }
    // Built before anything is printed, so that it holds however the printing goes. After a write
    // the newest draw comes from the merged history; after a dry run it comes from the current
    // one, because nothing changed on disk.
    const ResultsMergeEnd end { {}, written ? Ended::Merged : Ended::NothingNew, summary,
        LastDrawNumber(written ? *plan.merged : *ours) };
    // Holds back the report only. Refusals and failures have returned earlier, and so has the JSON
    // of a refused plan.
    if (merge.quiet)
        return end;
    // Once the history is written, a failed print must not read as a failed merge, so the word for
    // what was done goes along.
    const std::optional<CliExit> printFailed = written
        ? PrintOutAfterChange(
            report, newHistory ? QStringLiteral("replaced") : QStringLiteral("merged"))
        : PrintOut(report);
    // Only the exit changes: the end still says Merged if the history was written, and keeps its
    // summary and last draw.
    if (printFailed)
        return { *printFailed, end.ended, summary, end.historyLastDraw };
    return end;
}

// Turns the command line into a ResultsMerge for MergeResults. Options that contradict each other
// are refused first, then a missing place for the history, and only then is the file read, so a
// usage error never consumes stdin.
CliExit HistoryMerge(const QStringList& arguments)
{
    const QString command = QStringLiteral("history merge");
    QCommandLineParser parser;
    parser.addOption({ QStringLiteral("dry-run"),
        QStringLiteral("Print what the merge would do and change nothing.") });
    parser.addOption({ QStringLiteral("replace"),
        QStringLiteral("Where a draw in FILE differs from the history, take FILE's numbers.") });
    parser.addOption({ QStringLiteral("new-history"),
        QStringLiteral("Make the history exactly FILE's draws (at least 208 consecutive ones), "
                       "in place of the current one.") });
    parser.addOption({ QStringLiteral("list-missing"),
        QStringLiteral("Print the dates of the draws that FILE lacks after the history's newest "
                       "draw, one a line, and change nothing.") });
    parser.addOption({ QStringLiteral("day-first"),
        QStringLiteral("Read dates such as 3/1/1997 day first (default: as the file's dates or "
                       "the draw schedule tell).") });
    parser.addOption({ QStringLiteral("month-first"),
        QStringLiteral("Read dates such as 3/1/1997 month first.") });
    parser.addOption({ QStringLiteral("json"), QStringLiteral("Print the outcome as JSON.") });
    // Known, so that they are refused with a reason rather than as unknown options.
    QCommandLineOption history { QStringLiteral("history"), QString(), QStringLiteral("FILE") };
    QCommandLineOption builtIn { QStringLiteral("builtin"), QString() };
    history.setFlags(QCommandLineOption::HiddenFromHelp);
    builtIn.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(history);
    parser.addOption(builtIn);
    // Parsing happens in this call, so each option has to be added above it and isSet has an
    // answer only below it.
    const CliResult<QString> sourceGiven = OnePositionalFile(parser, arguments, command);
    if (sourceGiven.ends())
        return sourceGiven.exit();
    const QString& source = *sourceGiven;
    for (const char* name : { "history", "builtin" }) {
        if (parser.isSet(QLatin1String(name)))
            return UsageError(
                QStringLiteral("--%1 does not apply to history merge, which always merges "
                               "into your history")
                    .arg(QLatin1String(name)),
                command);
    }
    const auto given = [&parser](const char* name) { return parser.isSet(QLatin1String(name)); };
    const bool dryRun = given("dry-run");
    const bool json = given("json");
    const bool newHistory = given("new-history");
    const bool listMissing = given("list-missing");
    MergeOptions options;
    if (given("day-first") && given("month-first"))
        return UsageError(
            QStringLiteral("--day-first and --month-first cannot both be given"), command);
    if (newHistory && given("replace"))
        return UsageError(QStringLiteral("--replace does not apply with --new-history, which "
                                         "takes every draw of the file"),
            command);
    // --dry-run is not among these: a listing changes nothing anyway, so the two agree.
    for (const char* name : { "json", "new-history", "replace" }) {
        if (listMissing && given(name))
            return UsageError(
                QStringLiteral("--list-missing cannot be given with --%1").arg(QLatin1String(name)),
                command);
    }
    // At most one of the two is set by now. With neither, the order keeps its default and is left
    // to the file's dates or the draw schedule.
    if (given("day-first"))
        options.reading.order = DateOrder::DayFirst;
    if (given("month-first"))
        options.reading.order = DateOrder::MonthFirst;
    options.replace = given("replace");

    if (const HistoryLocation location = UserHistoryLocation(); location.path.isEmpty())
        return DataError(
            QStringLiteral("tallgrass-cli: %1; nothing changed").arg(location.problem));
    // Read once (it may be stdin) and first, so that a file that cannot be read makes nothing,
    // not even the data folder that the lock would make.
    QByteArray bytes;
    // The returned text is the problem, and an empty one means that bytes holds the file.
    if (const QString problem = ReadResultsFile(source, bytes); !problem.isEmpty())
        return DataError(problem);

    // Fields not set here, such as quiet, sayBehind, noTableProblem and lockHeldStatus, keep their
    // defaults.
    ResultsMerge merge;
    merge.source = source;
    merge.bytes = std::move(bytes);
    merge.options = options;
    merge.dryRun = dryRun;
    merge.json = json;
    merge.newHistory = newHistory;
    merge.listMissing = listMissing;
    // The exit already carries what the user should see, so the other fields of the end are
    // dropped.
    return MergeResults(merge).exit;
}

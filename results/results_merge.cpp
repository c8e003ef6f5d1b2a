#include "results_merge.h"

#include "draw_calendar.h"

#include <algorithm>

namespace {

std::string Numbers(const Draw& draw)
{
    std::string text;
    for (const std::uint8_t number : draw.numbers)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
}

std::string Draws(long long count)
{
    return WithThousands(count) + (count == 1 ? " draw" : " draws");
}

// The file's draws in schedule order. The reader has dropped repeated lines, so every index
// occurs once.
std::vector<ResultsDraw> Sorted(std::vector<ResultsDraw> draws)
{
    std::sort(draws.begin(), draws.end(),
        [](const ResultsDraw& a, const ResultsDraw& b) { return a.index < b.index; });
    return draws;
}

// The schedule indices from `after` + 1 up to the newest of `draws` (sorted) that none of them
// holds; the draws at or before `after` are not looked at.
std::vector<int> Holes(const std::vector<ResultsDraw>& draws, int after)
{
    std::vector<int> holes;
    int expected = after + 1;
    for (auto draw = std::upper_bound(draws.begin(), draws.end(), after,
             [](int index, const ResultsDraw&d) { return index < d.index; });
         draw != draws.end(); ++draw) {
        for (; expected < draw->index; ++expected)
            holes.push_back(expected);
        expected = draw->index + 1;
    }
    return holes;
}

// Sets the counts of `plan` that compare the file's draws with ours.
void Compare(MergePlan& plan, const DrawHistory& ours, const std::vector<ResultsDraw>& draws)
{
    const std::vector<Draw>& archive = ours.Archive();
    plan.firstOurs = ours.firstIndex();
    plan.newestOurs = ours.ScheduleIndex(ours.totalDraws() - 1);
    plan.fileDraws = static_cast<int>(draws.size());
    plan.oldestInFile = draws.front().index;
    plan.newestInFile = draws.back().index;
    for (const ResultsDraw& draw : draws) {
        if (draw.index < plan.firstOurs) {
            ++plan.beforeHistory;
        } else if (draw.index > plan.newestOurs) {
            ++plan.appended;
        } else {
            const Draw& held = archive[static_cast<std::size_t>(draw.index - plan.firstOurs)];
            if (held == draw.draw)
                ++plan.same;
            else
                plan.conflicts.push_back({ draw.index, held, draw.draw });
        }
    }
}

} // namespace

MergePlan PlanMerge(const DrawHistory& ours, std::string_view text, const MergeOptions& options)
{
    return PlanMergeOfResults(ours, ReadResults(text, options.reading), options.replace);
}

MergePlan PlanMergeOfResults(const DrawHistory& ours, ResultsReadResult read, bool replace)
{
    MergePlan plan;
    if (!read.errors.empty()) {
        plan.refusal = MergeRefusal::BadLines;
        plan.errors = std::move(read.errors);
        return plan;
    }
    const std::vector<ResultsDraw> draws = Sorted(std::move(read.draws));
    Compare(plan, ours, draws);
    const int appended = plan.appended;
    plan.appended = 0; // set again below once the merge may go through
    // Every index from our newest draw to the file's newest must be in the file.
    plan.missing = Holes(draws, plan.newestOurs);

    if (plan.oldestInFile > plan.newestOurs + 1) {
        plan.refusal = MergeRefusal::NotJoining;
        return plan;
    }
    if (plan.newestInFile - plan.firstOurs + 1 > maxTotalDraws) {
        plan.refusal = MergeRefusal::Limit;
        return plan;
    }
    if (!plan.missing.empty()) {
        plan.refusal = MergeRefusal::Gap;
        return plan;
    }
    if (!plan.conflicts.empty() && !replace) {
        plan.refusal = MergeRefusal::Conflicts;
        return plan;
    }

    plan.appended = appended;
    plan.replaced = static_cast<int>(plan.conflicts.size());
    if (appended > 0) {
        plan.firstAppended = plan.newestOurs + 1;
        plan.lastAppended = plan.newestInFile;
    }
    if (plan.appended == 0 && plan.replaced == 0)
        return plan;
    std::vector<Draw> merged = ours.Archive();
    merged.reserve(merged.size() + static_cast<std::size_t>(appended));
    for (const MergeConflict& conflict : plan.conflicts)
        merged[static_cast<std::size_t>(conflict.index - plan.firstOurs)] = conflict.theirs;
    for (const ResultsDraw& draw : draws) {
        if (draw.index > plan.newestOurs)
            merged.push_back(draw.draw);
    }
    plan.merged = DrawHistory::FromArchive(std::move(merged), plan.firstOurs);
    return plan;
}

MergePlan PlanNewHistory(const DrawHistory& ours, ResultsReadResult read)
{
    MergePlan plan;
    plan.newHistory = true;
    if (!read.errors.empty()) {
        plan.refusal = MergeRefusal::BadLines;
        plan.errors = std::move(read.errors);
        return plan;
    }
    const std::vector<ResultsDraw> draws = Sorted(std::move(read.draws));
    Compare(plan, ours, draws);
    if (plan.newestInFile - plan.oldestInFile + 1 > maxTotalDraws
        || plan.oldestInFile >= maxFirstDrawNumber) {
        plan.refusal = MergeRefusal::Limit;
        return plan;
    }
    plan.missing = Holes(draws, plan.oldestInFile);
    if (!plan.missing.empty()) {
        plan.refusal = MergeRefusal::Gap;
        return plan;
    }
    if (plan.fileDraws < ringSize) {
        plan.refusal = MergeRefusal::TooFew;
        return plan;
    }
    plan.replaced = static_cast<int>(plan.conflicts.size());
    if (plan.appended > 0) {
        plan.firstAppended = std::max(plan.newestOurs + 1, plan.oldestInFile);
        plan.lastAppended = plan.newestInFile;
    }
    std::vector<Draw> archive;
    archive.reserve(draws.size());
    for (const ResultsDraw& draw : draws)
        archive.push_back(draw.draw);
    std::optional<DrawHistory> history
        = DrawHistory::FromArchive(std::move(archive), plan.oldestInFile);
    if (history && !(*history == ours))
        plan.merged = std::move(history);
    return plan;
}

std::string MergeSummary(const MergePlan& plan, bool wouldBe)
{
    std::string summary;
    if (plan.newHistory) {
        summary
            = (wouldBe ? "the history would become the file's " : "the history is now the file's ")
            + Draws(plan.fileDraws) + ", " + DrawNumberAndDate(plan.oldestInFile) + " .. "
            + DrawNumberAndDate(plan.newestInFile);
        if (!plan.merged)
            summary += " (as it is already)";
        return summary;
    }
    if (plan.appended > 0) {
        summary
            = (plan.appended == 1 ? "1 new draw " : WithThousands(plan.appended) + " new draws ")
            + (wouldBe ? "would be appended, " : "appended, ") + IsoDrawDate(plan.firstAppended);
        if (plan.lastAppended != plan.firstAppended)
            summary += " .. " + IsoDrawDate(plan.lastAppended);
    } else {
        summary = "nothing new";
    }
    summary += "; " + WithThousands(plan.same) + " already there";
    if (plan.replaced > 0)
        summary += "; " + WithThousands(plan.replaced) + (wouldBe ? " would be" : "")
            + " replaced with the file's numbers";
    if (plan.beforeHistory > 0)
        summary
            += "; " + WithThousands(plan.beforeHistory) + " older than the history, passed over";
    return summary;
}

std::string MergeRefusalText(const MergePlan& plan)
{
    switch (plan.refusal) {
    case MergeRefusal::None:
    case MergeRefusal::BadLines:
        return {};
    case MergeRefusal::Limit:
        if (plan.newHistory && plan.oldestInFile >= maxFirstDrawNumber)
            return "the file begins with " + DrawNumberAndDate(plan.oldestInFile)
                + "; a history may begin at draw " + std::to_string(maxFirstDrawNumber)
                + " at the latest";
        if (plan.newHistory)
            return "the file spans " + Draws(plan.newestInFile - plan.oldestInFile + 1) + ", "
                + IsoDrawDate(plan.oldestInFile) + " .. " + IsoDrawDate(plan.newestInFile)
                + "; a history holds at most " + WithThousands(maxTotalDraws) + " draws";
        return "the file's newest draw, " + DrawNumberAndDate(plan.newestInFile)
            + ", would make the history "
            + Draws(static_cast<long long>(plan.newestInFile) - plan.firstOurs + 1)
            + " long; a history holds at most " + WithThousands(maxTotalDraws) + " draws";
    case MergeRefusal::NotJoining:
        return "the file does not join the history: the history ends with "
            + DrawNumberAndDate(plan.newestOurs) + ", the file holds "
            + DrawNumberAndDate(plan.oldestInFile) + " .. " + DrawNumberAndDate(plan.newestInFile)
            + ", and the schedule held " + Draws(plan.oldestInFile - plan.newestOurs - 1)
            + " between them";
    case MergeRefusal::Gap:
        return std::string(plan.newHistory ? "the file's draws are not consecutive: "
                                           : "the file's new draws do not follow on from the "
                                             "newest one here without a gap: ")
            + Draws(static_cast<long long>(plan.missing.size())) + " missing, "
            + IsoDrawDate(plan.missing.front())
            + (plan.missing.size() > 1 ? " .. " + IsoDrawDate(plan.missing.back()) : "");
    case MergeRefusal::Conflicts:
        return Draws(static_cast<long long>(plan.conflicts.size())) + " in the file "
            + (plan.conflicts.size() == 1 ? "differs" : "differ") + " from the history here";
    case MergeRefusal::TooFew:
        return "the file holds " + Draws(plan.fileDraws) + ", and a new history needs at least "
            + std::to_string(ringSize) + " consecutive draws: the file would have to reach back to "
            + DrawNumberAndDate(std::max(0, plan.newestInFile - (ringSize - 1)));
    }
    return {};
}

std::string MergeConflictText(const MergeConflict& conflict)
{
    return DrawNumberAndDate(conflict.index) + ": ours " + Numbers(conflict.ours) + ", theirs "
        + Numbers(conflict.theirs);
}

std::string DrawNumberAndDate(int scheduleIndex)
{
    return "draw " + std::to_string(scheduleIndex + 1) + ", " + IsoDrawDate(scheduleIndex);
}

std::string WithThousands(long long value)
{
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    for (auto place = static_cast<std::ptrdiff_t>(digits.size()) - 3; place > 0; place -= 3)
        digits.insert(static_cast<std::size_t>(place), ",");
    return negative ? "-" + digits : digits;
}

int DrawsHeldSince(const DrawHistory& history, std::chrono::year_month_day today)
{
    using namespace std::chrono;
    if (!today.ok())
        return 0;
    // The newest draw on or before today: draws are never more than a week apart.
    sys_days day { today };
    std::optional<int> held;
    for (int back = 0; back < 7 && !held; ++back)
        held = DrawIndexOfDate(year_month_day { day - days { back } });
    const int newest = history.ScheduleIndex(history.totalDraws() - 1);
    return held ? std::max(0, *held - newest) : 0;
}

std::string HistoryBehindText(const DrawHistory& history, std::chrono::year_month_day today)
{
    const int newest = history.ScheduleIndex(history.totalDraws() - 1);
    const DrawDateInfo info = DrawDate(newest);
    const int held = DrawsHeldSince(history, today);
    return "The history ends with draw " + std::to_string(newest + 1) + ", "
        + dayNames[static_cast<std::size_t>(info.weekday)] + ", "
        + monthNames[static_cast<unsigned>(info.date.month())] + " "
        + std::to_string(static_cast<unsigned>(info.date.day())) + ", "
        + std::to_string(static_cast<int>(info.date.year())) + "; "
        + (held == 0        ? std::string("no draw has been held since by the schedule.")
                : held == 1 ? std::string("1 draw has been held since by the schedule.")
                            : WithThousands(held) + " draws have been held since by the schedule.");
}

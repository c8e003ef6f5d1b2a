/*
 * Compares a file's draws with the history by index and plans what a merge would do, without
 * changing the history passed in. Planning sorts the draws, sorts them into same, conflicting and
 * new, then checks for refusals before it builds the merged archive. The text functions turn the
 * finished plan into sentences, so they read its fields rather than compare anything again.
 */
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

std::string Draws(int count)
{
    return std::to_string(count) + (count == 1 ? " draw" : " draws");
}

} // namespace

MergePlan PlanMerge(const DrawHistory& ours, std::string_view text, const MergeOptions& options)
{
    return PlanMergeOfResults(ours, ReadResults(text, options.reading), options.replace);
}

// `read` is taken by value because its errors are moved out and its draws sorted in place.
MergePlan PlanMergeOfResults(const DrawHistory& ours, ResultsReadResult read, bool replace)
{
    MergePlan plan;
    if (!read.errors.empty()) {
        plan.refusal = MergeRefusal::BadLines;
        plan.errors = std::move(read.errors);
        return plan;
    }
    // The reader has dropped repeated lines, so every index occurs once.
    std::vector<ResultsDraw>& draws = read.draws;
    std::sort(draws.begin(), draws.end(),
        [](const ResultsDraw& a, const ResultsDraw& b) { return a.index < b.index; });

    const std::vector<Draw>& archive = ours.Archive();
    const int total = ours.totalDraws();
    // After the sort the last draw is the newest; this needs a read without errors to hold at
    // least one draw.
    plan.newestInFile = draws.back().index;
    int appended = 0;
    for (const ResultsDraw& draw : draws) {
        // Indexes count from 0, so `total` is the first index not yet held and smaller ones can be
        // looked up in the archive.
        if (draw.index >= total)
            ++appended;
        else if (archive[static_cast<std::size_t>(draw.index)] == draw.draw)
            ++plan.same;
        else
            plan.conflicts.push_back(
                { draw.index, archive[static_cast<std::size_t>(draw.index)], draw.draw });
    }

    // Checked before the gap walk, so an index far too large cannot fill `missing` with a huge
    // run. The highest index allowed is maxTotalDraws - 1.
    if (plan.newestInFile >= maxTotalDraws) {
        plan.refusal = MergeRefusal::Limit;
        return plan;
    }
    // Every index from our newest draw to the file's newest must be in the file; the draws are
    // sorted, so one walk finds the holes.
    int expected = total;
    // With total 100 and file indexes 98, 99, 102 and 103, the walk starts at 102, records 100 and
    // 101 as missing, then expects 103 and finds it. Holes among draws already held are not looked
    // for.
    for (auto draw = std::lower_bound(draws.begin(), draws.end(), total,
             [](const ResultsDraw&d, int index) { return d.index < index; });
         draw != draws.end(); ++draw) {
        for (; expected < draw->index; ++expected)
            plan.missing.push_back(expected);
        expected = draw->index + 1;
    }
    if (!plan.missing.empty()) {
        plan.refusal = MergeRefusal::Gap;
        return plan;
    }
    // The conflicts stay in the refused plan, so a caller can still list them.
    if (!plan.conflicts.empty() && !replace) {
        plan.refusal = MergeRefusal::Conflicts;
        return plan;
    }

    plan.appended = appended;
    plan.replaced = static_cast<int>(plan.conflicts.size());
    // With no gap left, the new draws run exactly from `total` to the file's newest.
    if (appended > 0) {
        plan.firstAppended = total;
        plan.lastAppended = plan.newestInFile;
    }
    // `merged` stays unset here, though the plan is not a refusal.
    if (plan.appended == 0 && plan.replaced == 0)
        return plan;
    std::vector<Draw> merged = archive;
    merged.reserve(static_cast<std::size_t>(total + appended));
    // Conflict indexes are all below `total`, so they fall inside the copied archive.
    for (const MergeConflict& conflict : plan.conflicts)
        merged[static_cast<std::size_t>(conflict.index)] = conflict.theirs;
    // The order matters: sorted draws without a gap make each push_back land at the draw's own
    // index.
    for (const ResultsDraw& draw : draws) {
        if (draw.index >= total)
            merged.push_back(draw.draw);
    }
    plan.merged = DrawHistory::FromArchive(std::move(merged));
    return plan;
}

// With nothing appended, 12 the same, 1 replaced and `wouldBe` set, this gives "nothing new; 12
// already there; 1 would be replaced with the file's numbers".
std::string MergeSummary(const MergePlan& plan, bool wouldBe)
{
    std::string summary;
    if (plan.appended > 0) {
        summary
            = (plan.appended == 1 ? "1 new draw " : std::to_string(plan.appended) + " new draws ")
            + (wouldBe ? "would be appended, " : "appended, ") + IsoDrawDate(plan.firstAppended);
        if (plan.lastAppended != plan.firstAppended)
            summary += " .. " + IsoDrawDate(plan.lastAppended);
    } else {
        summary = "nothing new";
    }
    summary += "; " + std::to_string(plan.same) + " already there";
    if (plan.replaced > 0)
        summary += "; " + std::to_string(plan.replaced) + (wouldBe ? " would be" : "")
            + " replaced with the file's numbers";
    return summary;
}

std::string MergeRefusalText(const MergePlan& plan)
{
    switch (plan.refusal) {
    case MergeRefusal::None:
    // Bad lines give no text here because the plan carries them in `errors`.
    case MergeRefusal::BadLines:
        return {};
    case MergeRefusal::Limit:
        return "the file's newest draw, " + IsoDrawDate(plan.newestInFile) + ", would be draw "
            + std::to_string(plan.newestInFile + 1) + "; a history holds at most "
            + std::to_string(maxTotalDraws) + " draws";
    case MergeRefusal::Gap:
        return "the file's new draws do not follow on from the newest one here without a gap: "
            + Draws(static_cast<int>(plan.missing.size())) + " missing, "
            + IsoDrawDate(plan.missing.front())
            + (plan.missing.size() > 1 ? " .. " + IsoDrawDate(plan.missing.back()) : "");
    case MergeRefusal::Conflicts:
        return Draws(static_cast<int>(plan.conflicts.size())) + " in the file "
            + (plan.conflicts.size() == 1 ? "differs" : "differ") + " from the history here";
    }
    // Reached only if `refusal` holds a value outside the cases above.
    return {};
}

std::string MergeConflictText(const MergeConflict& conflict)
{
    // Users see draws counted from 1, so index 0 reads "draw 1".
    return "draw " + std::to_string(conflict.index + 1) + ", " + IsoDrawDate(conflict.index)
        + ": ours " + Numbers(conflict.ours) + ", theirs " + Numbers(conflict.theirs);
}

#pragma once

#include "draw_history.h"
#include "results_reader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What merging a results file onto a history would do, worked out before anything is written.

struct MergeConflict {
    int index; // archive index of the draw
    Draw ours;
    Draw theirs;
};

enum class MergeRefusal {
    None, // the merge may go through (which may change nothing)
    BadLines, // the file could not be read; see `errors`
    Limit, // the merged history would hold more than 32767 draws
    Gap, // the file's new draws do not follow ours without a gap; see `missing`
    Conflicts, // draws we hold differ from the file's and `replace` was not asked; see `conflicts`
};

struct MergeOptions {
    ResultsOptions reading;
    bool replace = false; // draws that differ from ours take the file's numbers
};

struct MergePlan {
    MergeRefusal refusal = MergeRefusal::None;
    std::vector<HistoryFileError> errors; // with BadLines: at most one per line
    int same = 0; // draws in the file that we hold with the same numbers
    int appended = 0; // draws after our newest one
    int replaced = 0; // conflicts that take the file's numbers (only with `replace`)
    std::vector<MergeConflict> conflicts; // by draw, with or without `replace`
    std::vector<int> missing; // archive indices between our newest draw and the file's newest
    int firstAppended = -1; // archive indices, -1 when nothing is appended
    int lastAppended = -1;
    int newestInFile = -1; // archive index of the file's newest draw
    // The merged history; set only when the merge may go through and changes something.
    std::optional<DrawHistory> merged;
};

// Reads `text` as a results file and plans its merge onto `ours`. The limit is checked first,
// then the gap, then the conflicts; a plan that is refused lists every missing draw and every
// conflict all the same (missing draws only when the limit holds). Pure.
MergePlan PlanMerge(const DrawHistory& ours, std::string_view text, const MergeOptions& options);

// The same for a file already read with ReadResults, so that a file read once can be planned
// onto more than one history, or with and without `replace`. Pure.
MergePlan PlanMergeOfResults(const DrawHistory& ours, ResultsReadResult read, bool replace);

// The plan's one-line summary: "42 new draws appended, 1997-03-01 .. 1997-07-19; 371 already
// there", with "; 3 replaced with the file's numbers" when some were, and "nothing new" when
// nothing is appended or replaced. `wouldBe` words it as what would happen (a dry run).
std::string MergeSummary(const MergePlan& plan, bool wouldBe);

// Why the plan is refused, in a sentence for the user; empty when it is not (nor for BadLines,
// whose errors speak for themselves).
std::string MergeRefusalText(const MergePlan& plan);

// One conflict as the user reads it, the draw counted from 1:
// "draw 371, 1997-02-26: ours 8 17 19 28 29, theirs 8 17 19 28 30".
std::string MergeConflictText(const MergeConflict& conflict);

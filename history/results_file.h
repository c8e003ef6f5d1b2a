#pragma once

#include "results_merge.h"

#include <QString>

struct ResultsFilePlan {
    MergePlan plan;
    // Empty when the file was read and every line of it was fine. Otherwise "FILE: problem"
    // when it could not be read at all (plan.refusal is then BadLines with no errors), or one
    // "FILE:LINE: message" line per bad line.
    QString problem;
};

// Reads the results file at `path` ("-" for standard input) and plans its merge onto `ours`.
// Like the history file, the results file must be a regular file of at most 8 MiB.
ResultsFilePlan PlanMergeFromFile(
    const DrawHistory& ours, const QString& path, const MergeOptions& options);

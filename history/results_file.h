#pragma once

#include "results_merge.h"

#include <QByteArray>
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

// The two halves of PlanMergeFromFile, for a caller that plans the same file more than once
// (standard input can be read only once). ReadResultsFile returns an empty string, or
// "PATH: problem" when the file cannot be read; PlanMergeOfBytes names `path` in its messages.
QString ReadResultsFile(const QString& path, QByteArray& bytes);
ResultsFilePlan PlanMergeOfBytes(const DrawHistory& ours, const QString& path,
    const QByteArray& bytes, const MergeOptions& options);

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

// Reads the results file at `path` ("-" for standard input, which can be read only once, so a
// caller that plans more than once keeps the bytes) into `bytes`. Like the history file, the
// results file must be a regular file of at most 8 MiB. Returns an empty string, or
// "PATH: problem" when it cannot be read.
QString ReadResultsFile(const QString& path, QByteArray& bytes);

// A results file's bytes read as results, once, for every plan made of them; `path` names the
// file in the messages.
struct ResultsFile {
    QString path;
    ResultsReadResult read;
};
ResultsFile ReadResultsOfBytes(
    const QString& path, const QByteArray& bytes, ResultsOptions options);

// Plans the merge of `file` onto `ours`.
ResultsFilePlan PlanMergeOfFile(const DrawHistory& ours, const ResultsFile& file, bool replace);

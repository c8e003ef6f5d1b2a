#pragma once

// The merge of a results file's bytes onto the user's history, as `history merge` does it, for
// every command that merges: `history merge` with a file's bytes, `history update` with a web
// page's. One set of rules, messages and exit statuses for both.

#include "cli_support.h"
#include "results_merge.h"

#include <QByteArray>
#include <QString>

struct ResultsMerge {
    QString source; // names the bytes in the messages: FILE, or the address
    QByteArray bytes;
    MergeOptions options;
    bool dryRun = false;
    bool json = false;
    bool newHistory = false;
    bool listMissing = false;
    bool quiet = false; // nothing on stdout for a merge that goes through or finds nothing new
    // Nothing new: the report ends with how far behind the schedule the history is.
    bool sayBehind = false;
    // The status when a live process holds the history's lock.
    int lockHeldStatus = exitInvalidData;
    // In place of the reader's problem when the bytes are a web page in which no table holds a
    // draw, when given.
    QString noTableProblem;
};

struct ResultsMergeEnd {
    CliExit exit;
    enum class Ended {
        Merged, // the history was changed
        NothingNew, // nothing to change; or, with --dry-run, what would change, changing nothing
        Refused, // the merge was refused: the history is as it was
        Failed, // the history is as it was, or kept as OutcomeText says
    };
    Ended ended = Ended::Failed;
    QString summary; // the summary's first line, as printed (without the dry run's note)
    int historyLastDraw = 0; // the history's newest draw afterwards, the game's number
};

ResultsMergeEnd MergeResults(const ResultsMerge& merge);

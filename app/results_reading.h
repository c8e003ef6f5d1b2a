#pragma once

#include "results_file.h"

#include <QByteArray>
#include <QString>

#include <optional>

class DrawHistory;
class QThreadPool;

// What the merge dialog offers to merge: a file, whose bytes are read once and kept for reading
// them again in another order of their dates, bytes fetched, or the clipboard's texts. A worker
// reads a copy of it.
struct ResultsSource {
    QString caption; // the dialog's
    QString name; // in the messages
    QString reading; // what the dialog says while the worker reads: "Reading results.csv…"
    QString unreadable; // why, in words, results with bad lines cannot be merged
    bool clipboard = false; // else a file, or bytes fetched
    QString path; // the file, until its bytes are read
    std::optional<QByteArray> bytes; // the file's, once read
    QString html; // the clipboard's
    QString text;
};

// The results read and planned onto a history, by the worker, which owns it all until it hands
// it over.
struct ResultsReading {
    std::optional<QByteArray> bytes; // the file's, to keep for reading it again
    QString readProblem; // why the file could not be read at all; empty when it was read
    ResultsFile results;
    bool holdsNoTable = false;
    ResultsFilePlan merge;
    MergePlan replacing; // taking the file's numbers, where they differ from ours
    MergePlan fresh; // a new history of the file's draws
    QString notes;
};

// Reads `source` in `order` and plans it onto `ours`, naming the orders of dates in the plans'
// texts with `words`. Runs on a worker: it touches nothing but its arguments, which are its own
// copies, and the readers, which keep no state between calls. A reading that runs out of memory
// is a file that cannot be read.
ResultsReading ReadAndPlan(const ResultsSource& source, const DrawHistory& ours, DateOrder order,
    const DateOrderWords& words);

// The threads the merge dialog reads and plans results on, off the event thread: a pool of the
// dialog's own, since Qt's painting shares the global one. It ends with the application,
// waiting for a reading still under way.
QThreadPool& ResultsReaders();

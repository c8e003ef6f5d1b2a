#include "results_reading.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <new>

ResultsReading ReadAndPlan(const ResultsSource& source, const DrawHistory& ours, DateOrder order,
    const DateOrderWords& words)
{
    ResultsReading reading;
    try {
        if (source.clipboard) {
            reading.results
                = ReadResultsOfClipboard(source.name, source.html, source.text, { order, nullptr });
        } else {
            reading.bytes = source.bytes;
            if (!reading.bytes) {
                reading.bytes.emplace();
                reading.readProblem = ReadResultsFile(source.path, *reading.bytes);
                if (!reading.readProblem.isEmpty())
                    return reading;
            }
            // The bad lines name the file as the dialog does, without its folder.
            reading.results = ReadResultsOfBytes(source.name, *reading.bytes, { order, nullptr });
        }
        reading.holdsNoTable = HoldsNoTable(reading.results);
        reading.merge = PlanMergeOfFile(ours, reading.results, false, words);
        if (reading.merge.plan.refusal == MergeRefusal::Conflicts)
            reading.replacing = PlanMergeOfFile(ours, reading.results, true, words).plan;
        reading.fresh = PlanNewHistoryOfFile(ours, reading.results, words).plan;
        reading.notes = ReadingNotes(reading.results, words);
    } catch (const std::bad_alloc&) {
        // What escapes the readers' own limits is still only a file that cannot be read.
        reading = {};
        reading.readProblem = QStringLiteral("%1: there is not enough memory to read it")
                                  .arg(source.path.isEmpty() ? source.name : source.path);
    }
    return reading;
}

QThreadPool& ResultsReaders()
{
    static QThreadPool* const pool = new QThreadPool(QCoreApplication::instance());
    return *pool;
}

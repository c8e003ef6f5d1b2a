/*
 * Turns the facts of a merge plan into the sentences and lists the dialog shows, keeping no state.
 * Two small helpers word a schedule index and a number of draws alike in the longer texts, while
 * the summary, refusal and conflict phrases come as std::string from functions elsewhere and are
 * only converted here.
 */
#include "merge_messages.h"

#include "draw_calendar.h"
#include "draw_history.h"
#include "results_merge.h"

#include <QString>
#include <QStringList>

namespace {

QString DrawAndDate(int scheduleIndex)
{
    return QString::fromStdString(DrawNumberAndDate(scheduleIndex));
}

QString Count(int draws)
{
    return QString::fromStdString(WithThousands(draws))
        + (draws == 1 ? QStringLiteral(" draw") : QStringLiteral(" draws"));
}

} // namespace

QString ConflictList(const MergePlan& plan)
{
    QStringList lines;
    for (const MergeConflict& conflict : plan.conflicts)
        lines << QString::fromStdString(MergeConflictText(conflict));
    return lines.join(QLatin1Char('\n'));
}

QString MissingList(const MergePlan& plan)
{
    QStringList lines;
    for (const int index : plan.missing)
        lines << QString::fromStdString(IsoDrawDate(index));
    return lines.join(QLatin1Char('\n'));
}

QString NotJoiningText(const QString& name, const MergePlan& plan)
{
    // With our newest draw at index 100 and the file's oldest at 104, draws 101 to 103 lie
    // between: 104 - 100 - 1 = 3. The single arg call fills all six places in one pass, so a "%2"
    // within the name is not substituted.
    return QStringLiteral(
        "%1 does not join the history: it ends with %2, the file holds %3 .. %4, and the "
        "schedule held %5 between them. Open a file that reaches back to draw %6, or start a new "
        "history from the file's draws.")
        .arg(name, DrawAndDate(plan.newestOurs), DrawAndDate(plan.oldestInFile),
            DrawAndDate(plan.newestInFile), Count(plan.oldestInFile - plan.newestOurs - 1),
            QString::number(plan.newestOurs + 1));
}

QString NewHistoryText(const MergePlan& fresh, const DrawHistory& ours, bool sayWhyNot)
{
    if (fresh.merged) {
        // Needs at least one draw in `ours`, since its last position is totalDraws() - 1.
        return QStringLiteral(" With \"Start a New History from These Draws\" %1; the current "
                              "history of %2 (%3 .. %4) is kept as a version, and Ctrl+Z in the "
                              "main window brings it back.")
            .arg(QString::fromStdString(MergeSummary(fresh, true)), Count(ours.totalDraws()),
                DrawAndDate(ours.firstIndex()),
                DrawAndDate(ours.ScheduleIndex(ours.totalDraws() - 1)));
    }
    if (!sayWhyNot || fresh.refusal == MergeRefusal::None)
        return {};
    return QStringLiteral(" A new history cannot be started from it: %1.")
        .arg(QString::fromStdString(MergeRefusalText(fresh)));
}

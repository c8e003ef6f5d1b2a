/*
 * Puts start-up findings and save outcomes into sentences for the user, where an empty string
 * means that there is nothing to say. For start-up, ProgramStartMessage and ProgramSaveRefusal
 * look at the history's place and its lock and take the words about the file from StartupProblem
 * and StartupSaveRefusal. For changes, SaveRefusalMessage speaks first; ChangeMessage then picks
 * between the caller's two templates, and the draw, undo and last-good-version messages differ
 * just in those. MergeSaveMessage goes its own way, since it has a summary to show after success.
 */
#include "store_messages.h"

#include "history_store.h"
#include "history_versions.h"
#include "outcome_text.h"

#include <QLocale>

#include <QStringList>

#include <algorithm>

namespace {

// Errors shown at start-up; the rest are summed up in one line.
constexpr int startupErrorsShown = 5;

QString Text(const std::string& fact)
{
    return QString::fromStdString(fact);
}

} // namespace

QString StartupProblem(const StartupHistory& start)
{
    switch (start.found) {
    case StartupHistory::Found::Fine:
        return {};
    case StartupHistory::Found::Unreadable:
        return QStringLiteral("The history file %1 cannot be read: %2.\nIt has been left as it is. "
                              "The built-in history of %3 draws is used instead, and changes "
                              "cannot be saved: fix the file (or move it away) and start the "
                              "program again.")
            .arg(start.path, start.why)
            .arg(start.history.totalDraws());
    // Goes on below the switch, where the message is built line by line.
    case StartupHistory::Found::Invalid:
        break;
    }
    QStringList lines;
    // A reason for the file as a whole takes the place of the list of bad lines.
    if (!start.why.isEmpty()) {
        lines << QStringLiteral("The history file %1 could not be used: %2.")
                     .arg(start.path, start.why);
    } else {
        lines << QStringLiteral("The history file %1 could not be used:").arg(start.path);
        const int errors = static_cast<int>(start.errors.size());
        // With 8 errors, five lines are listed and "and 3 more" follows, provided that 8 is below
        // startupErrorsRead; with 5 or fewer, errors equals shown and nothing is added.
        const int shown = std::min(errors, startupErrorsShown);
        for (int index = 0; index < shown; ++index) {
            // The number goes in first and the message last, so a percent sign in the message is
            // not taken for a placeholder.
            lines << QStringLiteral("line %1: %2")
                         .arg(start.errors[index].line)
                         .arg(QString::fromStdString(start.errors[index].message));
        }
        // Reading stops at startupErrorsRead, so past it there is no knowing how many follow.
        if (errors > shown && errors < startupErrorsRead)
            lines << QStringLiteral("and %1 more").arg(errors - shown);
        else if (errors > shown)
            lines << QStringLiteral("and more");
    }
    // An empty movedTo means the file is where it was, and moveProblem then has to say why.
    if (!start.movedTo.isEmpty())
        lines << QStringLiteral("It has been moved to %1.").arg(start.movedTo);
    else
        lines << QStringLiteral("It could not be moved aside (%1), so it is still there; changes "
                                "cannot be saved until it is moved away or repaired and the "
                                "program is started again.")
                     .arg(start.moveProblem);
    lines << QStringLiteral("The built-in history of %1 draws is used instead.")
                 .arg(start.history.totalDraws());
    return lines.join(QLatin1Char('\n'));
}

// Unreadable is asked first because it has a reason in `why` to quote; any other refusal gets the
// general sentence.
QString StartupSaveRefusal(const StartupHistory& start)
{
    if (start.found == StartupHistory::Found::Unreadable)
        return QStringLiteral("Changes cannot be saved: the history file %1 could not be read at "
                              "start-up (%2), and saving would replace it. Fix the file (or move "
                              "it away), then start the program again.")
            .arg(start.path, start.why);
    if (start.refusesSaves())
        return QStringLiteral("Changes cannot be saved: the history file %1 could not be used at "
                              "start-up and is still there, and saving would replace it. Move it "
                              "away or repair it, then start the program again.")
            .arg(start.path);
    return {};
}

QString ProgramStartMessage(const ProgramHistory& program)
{
    // An empty path means that there is no place for the history; placeProblem says why, and the
    // file and the lock are not looked at.
    if (program.path.isEmpty())
        return QStringLiteral("The draw history cannot be kept on disk: %1.\nThe built-in history "
                              "of %2 draws is used, and changes cannot be saved. Set HOME to your "
                              "home folder and start the program again.")
            .arg(program.placeProblem)
            .arg(program.start.history.totalDraws());
    // Nothing is said here even if the file has a problem of its own: AlreadyRunningMessage has
    // the words for this case.
    if (program.anotherCopyRuns)
        return {};
    QStringList messages;
    if (const QString problem = StartupProblem(program.start); !problem.isEmpty())
        messages << problem;
    // Without the lock another copy could run beside this one, and each save would undo the
    // other's.
    if (program.locked == HistoryLock::Result::Unavailable)
        messages << QStringLiteral("The history is shown, but changes cannot be saved in this "
                                   "run: %1. Fix that and start the program again.")
                        .arg(OutcomeText(program.lock->Refusal()));
    return messages.join(QStringLiteral("\n\n"));
}

// Stops at the first reason, in the order place, file, lock, where ProgramStartMessage joins the
// last two. One reason is enough to refuse a save, and an empty result means that none of the
// three stands in the way.
QString ProgramSaveRefusal(const ProgramHistory& program)
{
    if (program.path.isEmpty())
        return QStringLiteral("Changes cannot be saved: %1. Set HOME to your home folder, then "
                              "start the program again.")
            .arg(program.placeProblem);
    if (const QString refusal = StartupSaveRefusal(program.start); !refusal.isEmpty())
        return refusal;
    // A lock that is Unavailable still has to be there as an object, since its Refusal is read for
    // the reason.
    if (program.locked == HistoryLock::Result::Unavailable)
        return QStringLiteral("Changes cannot be saved: %1, and without it another copy of the "
                              "program could write the same history. Fix that, then start the "
                              "program again.")
            .arg(OutcomeText(program.lock->Refusal()));
    return {};
}

// Meant for a start that did not get the lock: program.lock is read at once and must be set. An
// empty resultsFile drops the sentence about it from both answers.
QString AlreadyRunningMessage(const ProgramHistory& program, const QString& resultsFile)
{
    // Not another copy of the program but a command of the companion, which did not let go
    // in the moment start-up waited for it.
    if (program.lock->Refusal().lockHolder == LockHolder::Companion)
        return QStringLiteral("The draw history is being changed by a tallgrass-cli command: %1. "
                              "Start the analyzer again once it has finished.%2")
            .arg(OutcomeText(program.lock->Refusal()),
                resultsFile.isEmpty() ? QString()
                                      : QStringLiteral("\n\n%1 was not opened.").arg(resultsFile));
    QString message = QStringLiteral("The Tallgrass Lottery Analyzer is already running: %1.\n\n"
                                     "Only one copy can keep the draw history at a time (%2).")
                          .arg(OutcomeText(program.lock->Refusal()), program.path);
    // The file name goes into its own sentence before that is appended, so the text already in
    // `message` is not searched for placeholders again.
    if (!resultsFile.isEmpty())
        message += QStringLiteral("\n\n%1 was not opened. To merge it, drop it on the main window "
                                  "of the analyzer that is running, or press Ctrl+O there and "
                                  "choose it.")
                       .arg(resultsFile);
    return message;
}

// A Refused outcome with some other trouble gives an empty string too, so an empty answer does not
// mean that the save went through; callers have to go on and check the outcome.
QString SaveRefusalMessage(const Outcome& save)
{
    if (save.kind != OutcomeKind::Refused)
        return {};
    switch (save.trouble) {
    case Trouble::SavesRefused:
        return Text(save.reason);
    case Trouble::ChangedOnDisk:
        return QStringLiteral(
            "Changes cannot be saved: the history file %1 has been changed on disk since the "
            "program read it (by another program, or by hand), and saving would undo that "
            "change. To use the file as it is now, leave the program and start it again.")
            .arg(Text(save.path));
    default:
        return {};
    }
}

namespace {

// What a change of the history came to, in words: nothing when it was done, a refusal of saves
// in its own words, else `notSynced` or `failed`, each with the store's words for %1 (which end
// with what became of the files, "; nothing changed").
QString ChangeMessage(const Outcome& save, const QString& notSynced, const QString& failed)
{
    // Refusals come before the switch so that they are not wrapped in the caller's failure
    // sentence.
    if (const QString refusal = SaveRefusalMessage(save); !refusal.isEmpty())
        return refusal;
    switch (save.kind) {
    case OutcomeKind::Ok:
        return {};
    case OutcomeKind::NotSynced:
        return notSynced.arg(OutcomeText(save));
    // A Refused that SaveRefusalMessage had no words for ends up here and is told like a failure.
    case OutcomeKind::Refused:
    case OutcomeKind::Failed:
        break;
    }
    return failed.arg(OutcomeText(save));
}

} // namespace

QString DrawSaveMessage(const Outcome& save)
{
    return ChangeMessage(save,
        QStringLiteral("The draw is saved, though not yet for certain: %1. A power cut now could "
                       "undo the save."),
        QStringLiteral("The draw could not be saved: %1.\n\nYou can try again or leave without "
                       "saving."));
}

// Unlike ChangeMessage, this answers with text after a plain success as well: the summary, then
// the backup, then the doubt about the disk, the last two added just when they apply.
QString MergeSaveMessage(const Outcome& save, const QString& merged)
{
    if (const QString refusal = SaveRefusalMessage(save); !refusal.isEmpty())
        return refusal;
    // The store's words say what became of the file and its backup.
    if (!save.written())
        return QStringLiteral("The merge could not be saved: %1.").arg(OutcomeText(save));
    QString text = merged;
    // A backup renewed by a replacement that then failed holds what the history file still
    // holds; it is named only beside a new file.
    if (!save.backupPath.empty())
        text += QStringLiteral(" The previous history is kept as %1.").arg(Text(save.backupPath));
    if (save.kind == OutcomeKind::NotSynced)
        text += QStringLiteral(" The merge is saved, though not yet for certain: %1. A power cut "
                               "now could undo it.")
                    .arg(OutcomeText(save));
    return text;
}

// The day is compared, not the hours passed: a version kept at 23:59 and asked about two minutes
// later reads "on March 1, 2027 at 23:59".
QString KeptTimeText(const QDateTime& kept, const QDate& today)
{
    // The C locale keeps the month names English whatever the user's settings, to match the
    // sentences around them.
    const QLocale english = QLocale::c();
    const QString time = english.toString(kept.time(), QStringLiteral("HH:mm"));
    if (kept.date() == today)
        return QStringLiteral("at %1").arg(time);
    return QStringLiteral("on %1 at %2")
        .arg(english.toString(kept.date(), QStringLiteral("MMMM d, yyyy")), time);
}

QString UndoQuestion(const HistoryVersion& version, const QDate& today)
{
    // Both texts go in with one call, so a percent sign in the name of the change is not taken for
    // a placeholder.
    return QStringLiteral("Undo: %1 %2?").arg(version.change, KeptTimeText(version.kept, today));
}

QString UndoDetails(const DrawHistory& restored)
{
    return QStringLiteral("The history goes back to how it was before that change: %1 draws, the "
                          "last %2. The history as it is now is kept as a version, so Ctrl+Z can "
                          "take this undo back too.")
        .arg(restored.totalDraws())
        .arg(LastDrawText(restored));
}

QString NothingToUndoMessage()
{
    return QStringLiteral("There is nothing to undo: no change of the history has been kept as a "
                          "version yet. Saving a draw, merging results and importing a history "
                          "each keep one.");
}

QString UndoSaveMessage(const Outcome& save)
{
    return ChangeMessage(save,
        QStringLiteral("The undo is done, though not yet for certain: %1. A power cut now could "
                       "undo it."),
        QStringLiteral("The undo could not be saved: %1."));
}

QString LastGoodVersionOffer(
    const HistoryVersion& version, const DrawHistory& history, const QDate& today)
{
    // The first call fills %1 and %2; each later one takes the lowest number still left, so their
    // order has to follow %3 and %4.
    return QStringLiteral("The last good version of the history, kept %1 before %2, holds %3 "
                          "draws, the last %4. \"Use the Last Good Version\" makes it the history "
                          "again; the file set aside stays where it is either way, and nothing is "
                          "deleted.")
        .arg(KeptTimeText(version.kept, today), version.change)
        .arg(history.totalDraws())
        .arg(LastDrawText(history));
}

// StartupDialog::Use closes on an empty answer, so Ok must go on giving one.
QString LastGoodVersionSaveMessage(const Outcome& save)
{
    return ChangeMessage(save,
        QStringLiteral("The last good version is the history again, though not yet for certain: "
                       "%1. A power cut now could undo that."),
        QStringLiteral("The last good version could not be put back: %1. The built-in history is "
                       "used."));
}

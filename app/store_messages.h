#pragma once

// The store's outcomes in the program's words: every sentence the program shows about saving
// the history, in one place. The facts themselves are said as the companion says them
// (OutcomeText).

#include "draw_history.h"
#include "outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>

struct HistoryVersion;
struct ProgramHistory;
struct StartupHistory;

// What start-up found wrong with the history file, for the message box: what was wrong, where
// the file now is, and that the built-in history is used; empty when the file was read or
// there is none.
QString StartupProblem(const StartupHistory& start);

// Why saves are refused for this run because of the file found at start-up (SavesRefused's
// reason), with what to do; empty when they are not.
QString StartupSaveRefusal(const StartupHistory& start);

// The same for the whole of the program's start: the history's place, its lock and the file.
// The message is empty when there is nothing to tell. For another copy that runs, see
// AlreadyRunningMessage.
QString ProgramStartMessage(const ProgramHistory& program);
QString ProgramSaveRefusal(const ProgramHistory& program);

// Another copy of the program holds the lock: which process and which file; with
// `resultsFile`, the file this start was given, and how to merge it in the copy that runs. Where
// the holder is a command of the companion that did not let go while start-up waited, that.
QString AlreadyRunningMessage(const ProgramHistory& program, const QString& resultsFile = {});

// A save that was refused before anything was tried (Refused: SavesRefused, ChangedOnDisk), as
// the user reads it; empty for any other outcome.
QString SaveRefusalMessage(const Outcome& save);

// What the entry window says after a save of a draw: why it was refused or failed (nothing
// changed), or, NotSynced, that the draw is saved but not yet for certain; empty for Ok.
QString DrawSaveMessage(const Outcome& save);

// What the merge dialog says after writing a merge whose summary is `merged` ("The clipboard:
// 3 new draws appended, ..."): the summary with the backup kept once the file is in place, or
// why the merge could not be saved.
QString MergeSaveMessage(const Outcome& save, const QString& merged);

// When a version was kept, as a question or an offer names it: "at 14:02" on `today`, else
// "on January 2, 2027 at 14:02".
QString KeptTimeText(const QDateTime& kept, const QDate& today);

// What Ctrl+Z asks before it puts back `version`, which holds `restored`: the question ("Undo:
// 5 draws merged at 14:02?"), then what the history becomes and that the undo can be undone.
QString UndoQuestion(const HistoryVersion& version, const QDate& today);
QString UndoDetails(const DrawHistory& restored);

// Ctrl+Z with no version to put back.
QString NothingToUndoMessage();

// After the undo was tried: why it was refused or failed (nothing changed), or, NotSynced, that
// it is done but not yet for certain; empty for Ok.
QString UndoSaveMessage(const Outcome& save);

// What start-up offers beside the built-in history when the file was broken and a good version
// is kept: the version's time, the change that followed it, its draws and its last draw.
QString LastGoodVersionOffer(
    const HistoryVersion& version, const DrawHistory& history, const QDate& today);

// After the last good version was put back: why not, or that it is not yet for certain; empty
// for Ok.
QString LastGoodVersionSaveMessage(const Outcome& save);

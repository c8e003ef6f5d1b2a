#pragma once

// The versions of the user's history: before every change of the history file (a saved draw, a
// merge, an import, an undo), ReplaceHistoryFile keeps the file as it was in the folder
// `versions` beside it, the newest `versionsKept`, so that any change can be taken back.
//
// A version is two files, named after its number V and the local time it was kept:
//
//   versions/v0017-20270103-140215.csv   the history as it was, in the history file format
//   versions/v0017-20270103-140215.txt   a note: when it was kept and the change that followed
//
// The copy is written first and the note last, each through the checked writer, so a version is
// there only once its note is: a copy whose note never came (a write that was killed) is no
// version, and the next change removes it. When there was no history file yet, the built-in
// history is kept, and putting that version back writes the built-in history as the file.
// Older versions are removed only after the new one and the change itself are in place.

#include "draw_history.h"
#include "history_store.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

constexpr int versionsKept = 20;

struct HistoryVersion {
    int number = 0; // V: 1, 2, ... in the order kept
    QString copyPath; // the .csv
    QString notePath; // the .txt
    QDateTime kept; // local time
    QString change; // the change that followed: "5 draws merged"
    bool builtIn = false; // there was no history file: the copy holds the built-in history
};

// The folder of the versions of the history at `historyPath`: "versions" beside it.
QString VersionsFolder(const QString& historyPath);

// The versions of the history at `historyPath`, newest first; none when the folder is absent.
std::vector<HistoryVersion> ListHistoryVersions(const QString& historyPath);

// The history a version holds; errorText "FILE:LINE: message" when it is not one.
HistoryReadResult ReadHistoryVersion(const HistoryVersion& version);

// The version an undo puts back, read: the newest one that holds a history other than
// `current` (a version the same as the file now would change nothing, as when a change failed
// after its version was kept and the process was killed before that was tidied). None when
// there is none.
struct VersionToPutBack {
    HistoryVersion version;
    DrawHistory history;
};
std::optional<VersionToPutBack> VersionToUndo(
    const QString& historyPath, const std::optional<DrawHistory>& current);

// The newest version that holds a history, for a start-up that found the file broken.
std::optional<VersionToPutBack> LastGoodVersion(const QString& historyPath);

// The version numbered `number`, read; none when there is no such version. Its history is
// empty (errorText set) when it holds none.
std::optional<HistoryVersion> FindHistoryVersion(const QString& historyPath, int number);

// The changes as the versions name them (a merge's, MergeChange, is the results' own).
QString EntryChange(const DrawHistory& before, int archiveIndex); // "draw 372 entered"
QString ImportChange(); // "history imported"
QString UndoChange(); // "undo"
QString UndoToChange(int number); // "undo to version 12"
QString LastGoodVersionChange(); // "last good version put back"

// The draw with archive index `index` of `history` as the user reads it: its number in the
// game's own count (the history may begin at any draw), and "draw 376, 1997-03-15" with its
// date. Every draw number
// the versions and the undo print goes through here.
int DrawNumberOf(const DrawHistory& history, int index);
QString DrawNumberAndDate(const DrawHistory& history, int index);
// The last draw of `history`, "draw 376, 1997-03-15".
QString LastDrawText(const DrawHistory& history);

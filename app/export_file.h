#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QWidget;
class HistorySession;

// The files the program writes on the user's request besides the history and its pictures: the
// answer windows' CSV and tickets, and the history's export. Each goes through the checked file
// writer, and none may land on the history the program keeps.

// Why `path` may not be written, or empty: it is (links followed) the session's history file,
// its backup, its lock, a name of their temporaries, or a file of the versions kept beside it;
// only the program's saves write those.
QString RefusedExportTarget(const QString& path, const HistorySession& session);

// Writes `bytes` to `path` through the checked writer, unless RefusedExportTarget refuses it.
// Empty when written, else what went wrong, as a sentence.
QString WriteExportFile(const QString& path, std::string_view bytes, const HistorySession& session);

// A file dialog over `parent`, child of it named `objectName`, opened without blocking (one at a
// time: a second call brings the open one to the front): a save dialog in the documents folder
// (else the home folder) with `fileName` offered, which adds `suffix` to a name typed without
// one; `chosen` gets the path once the user chose one.
void ChooseExportFile(QWidget& parent, const QString& caption, const QString& fileName,
    const QString& filter, const QString& suffix, const QString& objectName,
    std::function<void(const QString&)> chosen);

// The same to open an existing file, in the documents folder (else the home folder).
void ChooseFileToOpen(QWidget& parent, const QString& caption, const QString& filter,
    const QString& objectName, std::function<void(const QString&)> chosen);

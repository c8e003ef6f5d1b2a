#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;
struct ProgramHistory;
class HistorySession;

// The dialog that start-up shows when the history file could not be used because of what it
// holds (a bad line: it was moved aside, and the built-in history is in use) and a good version
// of the history is kept (history_versions.h): what start-up found (ProgramStartMessage: the
// line and what is wrong, where the file now is), then the last good version's time, the change
// that followed it, its draws and its last draw, with two buttons. "Go On with the Built-in
// History" is the highlighted one, default and focused, so that Enter changes nothing; "Use the
// Last Good Version" puts that version back as the history file through the session's one save
// (under the program's lock, keeping the built-in history as a version before it, as every change
// does) and makes it the session's history. Nothing is deleted either way. When the version
// cannot be put back, the dialog says why and offers only "OK".
//
// Null when start-up has no such offer to make (a fine file, an unreadable one, saves refused,
// no good version): then ProgramStartMessage alone tells what there is to tell. The dialog is
// modal over `parent`, named "startupDialog", not yet shown; `session` must outlive it.
std::unique_ptr<QDialog> BuildStartupDialog(
    QWidget& parent, const ProgramHistory& opened, HistorySession& session);

// The dialog's caption.
QString StartupDialogCaption();

#pragma once

#include <QString>

#include <cstdint>

class QWidget;
class CommandWindow;
class HistorySession;

// The main menu's "History" and "Answers", carried out by the main window once the command
// rules hand their items to it (Effect::HandToView).

// Readies the History popup: the status line greyed, and every time the popup opens, the items
// brought up to date with the history (RefreshHistoryMenu).
void AcceptMainMenu(CommandWindow& mainWindow);

// The status line says how many draws the history holds and when the last was held; "Undo"
// names the last change of the history kept as a version ("Undo: 5 draws merged"), greyed when
// there is none, as it is while an analysis window is open.
void RefreshHistoryMenu(CommandWindow& mainWindow);

// Carries out History or Answers item `id`: Merge a Results File and Paste Results do what
// Ctrl+O and Ctrl+V do, Undo what Ctrl+Z does, Update from the Web what Ctrl+U does, Export the
// History asks for a file and writes the history there as `history export` does; an answer
// opens its window, or brings it to the front when it is open already.
void DoMainMenuItem(CommandWindow& mainWindow, std::uint16_t id);

// The answer window of Answers item `id` (cmFirstAnswer..cmLastAnswer), made by the shell's
// factory and shown, or brought to the front; nullptr for another id or without a factory.
QWidget* OpenAnswerWindow(CommandWindow& mainWindow, std::uint16_t id);

// Writes the session's history to `path` as `tallgrass-cli history export` writes it, through
// the checked writer, never over the history file itself. Empty when written, else why not.
QString ExportHistoryTo(const QString& path, const HistorySession& session);

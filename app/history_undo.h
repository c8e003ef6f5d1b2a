#pragma once

class CommandWindow;

// Ctrl+Z in the main window while no analysis window is open (viewMain), as Ctrl+V and Ctrl+O
// are taken there: names the last change of the history kept as a version ("Undo: 5 draws
// merged at 14:02?") in a dialog (a child of the window named "undoDialog", opened without
// blocking), and puts that version back when the user presses "Undo". Since the undo replaces
// the history, "Cancel" is the highlighted button, default and focused, so that Enter changes
// nothing; "Undo" takes a click, or Tab and Enter or Space. The undo goes through the session's
// one save (refused wherever a save of a draw would be), keeps the history as it was as a version
// too, so that Ctrl+Z again undoes the undo, and makes the restored history the session's, so
// every window opened after shows it. With nothing to undo, or saves refused, a warning says so
// through the shell's dialogs, as does an undo that could not be saved.
void AcceptUndo(CommandWindow& mainWindow);

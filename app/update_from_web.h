#pragma once

class CommandWindow;

// "Update from the Web..." (Ctrl+U) of the main menu's "History": the dialog that brings the
// history up to date from the game's results page, opened over the main window. Until the
// program has it, UpdateFromWebAvailable() is false and the item is hidden.
bool UpdateFromWebAvailable();
void OpenUpdateFromWeb(CommandWindow& mainWindow);

#pragma once

class CommandWindow;
class QByteArray;
class QString;

// Where the results the merge dialog (merge_dialog.h) offers come from: a file dropped on the
// main window, opened with Ctrl+O or named on the command line, the clipboard pasted with
// Ctrl+V, or bytes fetched from the web.

// Lets the main window take results while no analysis window is open (viewMain): a single local
// file dropped onto it, the table on the clipboard pasted with Ctrl+V (its HTML when it has any,
// as browsers and spreadsheets copy it, else its text), or a file chosen with Ctrl+O in a file
// dialog that starts in the Downloads folder (the home folder without one). Each opens the merge
// dialog. A clipboard without text, or without anything like a table of draws, is answered with
// a warning through the shell's dialogs. Drops and keys while an analysis window is open are not
// taken. The file dialog of Ctrl+O is a child of the window named "openResultsDialog".
void AcceptResultsFiles(CommandWindow& mainWindow);

// The same offer for the file at `path`, as a drop makes it. The dialog is a child of the window
// named "mergeDialog", and deletes itself when closed.
void OfferMerge(CommandWindow& mainWindow, const QString& path);

// The same offer for results that came from elsewhere than a file: `bytes` named `name` in the
// messages and captioned `caption` (Update from the Web: the page fetched, named by its
// address). Read once, as a file's bytes are.
void OfferMergeOfBytes(CommandWindow& mainWindow, const QString& caption, const QString& name,
    const QByteArray& bytes);

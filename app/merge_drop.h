#pragma once

class CommandWindow;
class QByteArray;
class QString;
class QThreadPool;

// Lets the main window take results files while no analysis window is open (viewMain): a
// single local file dropped onto it, the table on the clipboard pasted with Ctrl+V (its HTML
// when it has any, as browsers and spreadsheets copy it, else its text), or a file chosen with
// Ctrl+O in a file dialog that starts in the Downloads folder (the home folder without one).
// Each is read and planned as a merge onto the history on a worker (ResultsReaders), the dialog
// (a child of the window, opened without blocking, sized to its text) saying meanwhile that it
// reads the file, with "Cancel" alone, which Enter presses and which closes it at once; then it
// shows what the merge would do, with how the file was read below it:
//  - the summary and a "Merge" button when it adds draws;
//  - with draws that differ from ours, the list of them and a "Replace ours" button;
//  - with a file that does not join the history (its oldest draw after the one that follows our
//    newest), that in short: our last draw, the file's first and last, the draws between;
//  - with bad lines, a gap or the limit, the reason, and with nothing new, that; then only "OK";
//  - where the file holds 208 consecutive draws or more, a "Start a New History from These
//    Draws" button, the text saying what becomes of the current history;
//  - in every state, how many draws the schedule has held since the history's last draw.
// Enter presses the highlighted button, which has the focus: "Merge" for new draws alone, else
// the one that changes nothing; "Replace ours" and the new history take a click, Space or their
// Alt key, never Enter.
//  - where the file's dates such as 3/1/1997 could be read day first as well as month first,
//    a button to read them the other way ("Read dates day first" or "Read dates month first";
//    both where either way gives draw dates and the merge is refused until one is chosen),
//    which reads the same bytes again and plans anew in place.
// Applying is refused, with the reason, wherever a save of a draw would be; otherwise the merged
// history is written to the history file, the file as it was kept as draws.csv.bak (as history
// merge keeps it), and becomes the session's history, so every window opened after shows it;
// the dialog then says what the merge did and names the backup, with "OK" to close it. A
// clipboard without text, or without anything like a table of draws, is answered with a
// warning through the shell's dialogs. Drops and keys while an analysis window is open are not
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

// The threads the merge dialog reads and plans results on, off the event thread: a pool of the
// dialog's own, since Qt's painting shares the global one. It ends with the application,
// waiting for a reading still under way.
QThreadPool& ResultsReaders();

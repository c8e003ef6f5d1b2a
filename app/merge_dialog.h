#pragma once

#include "results_reading.h"

#include <functional>

class CommandWindow;

// Opens, without blocking, the dialog that offers to merge `source` onto the history: a child of
// `window` named "mergeDialog", which deletes itself when closed. The results are read and
// planned on a worker (ResultsReaders), the dialog (sized to its text) saying meanwhile that it
// reads them, with "Cancel" alone, which Enter presses and which closes it at once; then it
// shows what the merge would do, with how the results were read below it:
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
// history is committed through the session (written to the history file, the file as it was
// kept as draws.csv.bak, as history merge keeps it) and becomes the session's history, so every
// window opened after shows it; the dialog then says what the merge did and names the backup,
// with "OK" to close it. `noTable`, when given, is called instead, and the dialog closes, where
// the results hold nothing like a table of draws (no draw, and no line wrong as one).
void OpenMergeDialog(
    CommandWindow& window, ResultsSource source, std::function<void()> noTable = {});

#pragma once

class CanvasWindow;
class QString;

// Lets the main window take a results file dropped onto it while no analysis window is open
// (viewMain): a single local file is accepted, read and planned as a merge onto the history,
// and a dialog (a child of the window, opened without blocking) shows what the merge would do:
//  - the summary and a "Merge" button when it adds draws;
//  - with draws that differ from ours, the list of them and a "Replace ours" button;
//  - with bad lines, a gap, the limit, or nothing new, the reason and no button to apply.
// Applying is refused, with the reason, wherever a save of a draw would be; otherwise the merged
// history is written to the history file, the file as it was kept as draws.csv.bak (as history
// merge keeps it), and becomes the session's history, so every window opened after shows it. A drop
// with an analysis window open is not taken.
void AcceptMergeDrops(CanvasWindow& mainWindow);

// The same offer for the file at `path`, as a drop makes it. The dialog is a child of the window
// named "mergeDialog", and deletes itself when closed.
void OfferMerge(CanvasWindow& mainWindow, const QString& path);

#pragma once

class DrawHistory;
class QString;
struct MergePlan;

// The merge dialog's words for a plan, from its facts.

// The draws that differ from ours, one a line.
QString ConflictList(const MergePlan& plan);

// The dates of the draws the file leaves out, one a line.
QString MissingList(const MergePlan& plan);

// That `name` does not join the history, in short: our last draw, the file's first and last,
// the draws between (the missing dates are for the companion's --list-missing).
QString NotJoiningText(const QString& name, const MergePlan& plan);

// What a new history from the file would do to `ours`, beginning with a space; else, with
// `sayWhyNot`, why there can be none; else nothing.
QString NewHistoryText(const MergePlan& fresh, const DrawHistory& ours, bool sayWhyNot = false);

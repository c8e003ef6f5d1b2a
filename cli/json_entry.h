#pragma once

#include <QJsonObject>

class DrawHistory;
struct Selections;

// `analyze entry-date`: the calendar page of the selected draw, plus entrySlot with the number
// and date of the draw it holds (null for slot 209, the next draw) and numbers, the five
// numbers of RecentDraws record entrySlot shown in the boxes (zeros for the next draw).
QJsonObject EntryDateJson(const Selections& selections, const DrawHistory& history);

// `analyze entry`: entrySlot with its draw's number and date (null for slot 209), entryNumbers
// (the five boxes, 0 for an empty box) and entryValid.
QJsonObject EntryJson(const Selections& selections, const DrawHistory& history);

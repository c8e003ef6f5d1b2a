#pragma once

#include "selection.h"

#include <cstdint>

// Where the commands that move a selection take it. Pure; the command rules call them.

// Where a navigation command (idFirstCalendarMove..idLastCalendarMove, cmFirstGoBack..
// cmLastGoBack, cmFirstGoForward..cmLastGoForward) moves the selection of a date window whose
// range is the whole archive, 0..totalDraws - 1: single steps stop at the bounds, longer moves
// stop on them. Any other id leaves the selection as it is.
int MoveArchiveSelection(int selectedDraw, int totalDraws, std::uint16_t id);

// Where a navigation command of the entry date window moves `entrySlot` (1..208 the last 208
// draws, 209 the next draw): idOneDrawBack and idOneDrawAhead step by one and stop at 1 and 209,
// idEightDrawsBack and idEightDrawsAhead move by eight and stop on those bounds,
// idLastEnteredDraw goes to 208, the last entered draw. The window has no other navigation; any
// other id leaves the slot as it is.
int MoveEntrySlot(int entrySlot, std::uint16_t id);

// The archive index of entry slot `entrySlot` when the date window opened on `entryTotalDraws`
// draws: slot 208 is the newest draw, totalDraws - 1, and slot 209 the next, totalDraws.
int EntrySlotDraw(int entryTotalDraws, int entrySlot);

// The entry boxes after `number` (1..35) was picked on the grid: a number already in a box is
// taken out of it, any other goes into the first empty box (or nowhere when all five are full),
// and the boxes are then exchange-sorted ascending, so empty boxes gather on the left. Number 0
// (a press on the grid that finds no cell) only sorts them.
EntryNumbers PickEntryNumber(const EntryNumbers& numbers, int number);

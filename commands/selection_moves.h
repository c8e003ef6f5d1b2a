#pragma once

#include "selection.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class DrawHistory;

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

// Puts the entry date window on slot `entrySlot` of the history it opened on
// (state.entryTotalDraws), and its draw with it: selectedDraw becomes
// EntrySlotDraw(entryTotalDraws, entrySlot). The one place where the two are kept in step.
void SelectEntrySlot(Selections& state, int entrySlot);

// The entry boxes after `number` (1..35) was picked on the grid: a number already in a box is
// taken out of it, any other goes into the first empty box (or nowhere when all five are full),
// and the boxes are then exchange-sorted ascending, so empty boxes gather on the left. Number 0
// (a press on the grid that finds no cell) only sorts them.
EntryNumbers PickEntryNumber(const EntryNumbers& numbers, int number);

// The draws a date window can pick, archive indices first..last.
struct DrawRange {
    int first = 0;
    int last = 0;

    bool operator==(const DrawRange&) const = default;
};

// The range of date window `dateView`: for the entry date window the last 208 draws and the
// next one, as it saw them when it opened (slots 1..209), for the archive date windows every
// draw held, 0..totalDraws - 1.
DrawRange DateWindowRange(
    const Selections& state, const DrawHistory& history, std::int16_t dateView);

// The draw of `range` that a typed date picks: the one held on it, or else the last one held
// before it. A date before the range's first draw or after its last one picks none.
enum class DateFit { Drawn, DrawBefore, BeforeRange, AfterRange };
struct DateChoice {
    DateFit fit = DateFit::Drawn;
    int draw = 0; // the archive index, for Drawn and DrawBefore

    bool operator==(const DateChoice&) const = default;
};
DateChoice ChooseDrawOfDate(
    const DrawHistory& history, DrawRange range, const std::chrono::year_month_day& date);

// What the player is told of `choice` for `date`: nothing for Drawn; for DrawBefore "no draw on
// Monday, March 3, 1997: the draw before it, Saturday, March 1, 1997, is shown"; outside the
// range "Tuesday, March 3, 2099 is after the last draw here: the draws run from Saturday, April
// 17, 1993 to Wednesday, February 26, 1997".
std::string DateChoiceText(const DrawHistory& history, DrawRange range,
    const std::chrono::year_month_day& date, const DateChoice& choice);

// The cells of a calendar page, numbered from 1 (top row, Sunday) to 42 (bottom row, Saturday)
// row by row.
inline constexpr int calendarCells = 42;

// The draw of `range` held on the day of calendar cell `cell` on the page of draw `shownDraw`
// (the month it falls in), or nothing for a blank cell, a day without a draw, or a draw outside
// the range.
std::optional<int> CalendarCellDraw(
    const DrawHistory& history, DrawRange range, int shownDraw, int cell);

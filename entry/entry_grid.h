#pragma once

#include "selection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Canvas;

// True when a left-button press at client pixel (x, y) is passed on to the grid:
// 74 <= x <= 279 and 143 <= y <= 410. The band is a little wider than the grid, so a press at
// x = 279 is passed on and then finds no number.
bool InEntryGridBand(int x, int y);

// The number 7 * column + row + 1 of the grid cell under (x, y), with column (x - 74) div 41 in
// 0..4 and row (y - 140) div 39 in 0..6; 0 when the position maps to no cell (x = 279, the
// paint's x = 1000, anything left of or above the grid).
int EntryGridNumberAt(int x, int y);

// What a press at (x, y) picks: inside the grid's band the number of the cell under it, 0 where
// it finds none; nothing outside the band.
std::optional<std::int16_t> EntryGridPickAt(int x, int y);

// The client pixel at the middle of the grid cell of `number` (1..35): where a click chooses it.
struct GridPoint {
    int x;
    int y;
};
GridPoint EntryGridCellCentre(int number);

// The validity line under the boxes, drawn in the same place: blue when no box is empty, red
// otherwise.
inline constexpr std::string_view entryValidText = "    Data is VALID and CAN be Saved   ";
inline constexpr std::string_view entryInvalidText = "Data is INVALID and CAN'T be Saved";

struct EntryGridResult {
    EntryNumbers entryNumbers {}; // the boxes after the click, in exchange-sorted order
    std::uint8_t deselected = 0; // the number the click took out of its box, whose frame goes
    bool entryValid = false;
};

// What the grid update draws when the boxes went from `shown` (as last drawn) to `numbers`:
// the number taken out, if any, and whether the entry can be saved. Pure.
EntryGridResult EntryGridChange(const EntryNumbers& shown, const EntryNumbers& numbers);

// What the entry window's grid shows for the selections, drawn whole: the chosen numbers and
// whether they can be saved. Pure.
inline EntryGridResult AnalyzeEntryFor(const Selections& selections)
{
    return EntryGridChange(selections.entryNumbers, selections.entryNumbers);
}

// A box's text, four characters: " 12 ", "  7 ", and "  0 " for an empty box.
std::string EntryBoxText(std::uint8_t value);

// The entry window's static picture: frame, hint box, heading, the date of the draw being
// entered, the five boxes and the grid of 1..35. The caller ends the paint with PaintEntryGrid.
void PaintEntryWindow(Canvas& canvas, std::string_view selectedDateText);

// The grid update's drawing: the erased frame of a deselected number, the box texts, the red
// frames of the chosen numbers and the validity message.
void PaintEntryGrid(Canvas& canvas, const EntryGridResult& result);

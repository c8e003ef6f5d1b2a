#pragma once

#include <array>
#include <cstdint>

// Which window is in front, the ViewState: the main window, a first-level window opened by one
// of its buttons, or a second-level window opened from a date window.
inline constexpr std::int16_t viewMain = 0;
inline constexpr std::int16_t viewFrequency = 1;
inline constexpr std::int16_t viewRegression = 2;
inline constexpr std::int16_t viewConjunction = 3;
inline constexpr std::int16_t viewOverdue = 4;
inline constexpr std::int16_t viewChartDate = 5;
inline constexpr std::int16_t viewPatterns = 6;
inline constexpr std::int16_t viewEntryDate = 7;
inline constexpr std::int16_t viewGraphDate = 8;
inline constexpr std::int16_t viewSkipTable = 9;
inline constexpr std::int16_t viewRandom = 10;
inline constexpr std::int16_t viewFrequencyChart = 11;
inline constexpr std::int16_t viewTrendGraph = 12;
inline constexpr std::int16_t viewEntry = 13;

// True for viewFrequency..viewRandom and for viewFrequencyChart..viewEntry.
constexpr bool IsFirstLevelView(std::int16_t viewState)
{
    return viewState >= viewFrequency && viewState <= viewRandom;
}
constexpr bool IsSecondLevelView(std::int16_t viewState)
{
    return viewState >= viewFrequencyChart && viewState <= viewEntry;
}

// Five numbers 1..35 in boxes, 0 for an empty box: the random set, and the entry window's
// choice.
using EntryNumbers = std::array<std::uint8_t, 5>;

// The part of the program's state that the command rules read and answer with. Only the rules
// change it: the windows and their paints read it.
struct Selections {
    // The window in front: the rule that opens or leaves a window sets it.
    std::int16_t viewState = viewMain;

    // testedNumber (1..35) is never reset by a window; drawsToTest (1..6, a row of spanTable) is
    // 0 until a window that uses it opens, whose opening resets it to 1.
    std::int16_t testedNumber = 1;
    std::int16_t drawsToTest = 0;

    // The draw picked on a date window's calendar: a 0-based archive index, set when a date
    // window opens; the second-level windows read it.
    std::int16_t selectedDraw = 0;
    // In the entry date window: the RecentDraws record picked (1..208, or 209 for the next,
    // not yet entered draw), and the totalDraws that window saw when it opened; while it is
    // open, selectedDraw = EntrySlotDraw(entryTotalDraws, entrySlot), which SelectEntrySlot
    // (selection_moves.h) keeps.
    std::int16_t entrySlot = 208;
    std::int16_t entryTotalDraws = 0;

    // The random generator's set, ascending: a new set is put in order as it is drawn.
    EntryNumbers randomNumbers {};
    // The numbers chosen on the entry grid, ascending, 0 for a place not yet chosen: the draw
    // of entrySlot when the entry window opens, then what the picks on its grid make of it.
    EntryNumbers entryNumbers {};

    bool operator==(const Selections&) const = default;
};

// True when no box of the entry grid is empty: the draw can be saved.
bool IsEntryValid(const EntryNumbers& numbers);

// The tested number one up and one down: 35 wraps to 1 and 1 to 35.
std::int16_t NextTestedNumber(std::int16_t testedNumber);
std::int16_t PreviousTestedNumber(std::int16_t testedNumber);

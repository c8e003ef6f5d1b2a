#pragma once

#include "draw_history.h"
#include "random_numbers.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>

// What the windows and the command handlers share for the life of the process.
struct AppState {
    explicit AppState(DrawHistory initial)
        : history(std::move(initial))
    { }

    DrawHistory history;

    // Which window is in front: 0 the main window, 1..10 a first-level window, 11..13 a
    // second-level window. The constructor of each window sets it; the exits set it back.
    std::int16_t viewState = 0;

    // The shared selections. testedNumber (1..35) is never reset by a window; drawsToTest
    // (1..6, a row of spanTable) is 0 until a window that uses it opens and resets it to 1.
    std::int16_t testedNumber = 1;
    std::int16_t drawsToTest = 0;

    RandomSet randomNumbers {};
    std::mt19937 randomGenerator;

    // Reseeds the generator from the time of day and draws a new set into randomNumbers.
    void DrawNewRandomSet()
    {
        randomGenerator = GeneratorSeededFromTimeOfDay();
        randomNumbers = DrawRandomSet(randomGenerator);
    }

    // The draw picked on a date window's calendar: a 0-based archive index. Each date window
    // sets it when it opens; the second-level windows read it.
    std::int16_t selectedDraw = 0;
    // In the entry date window: the RecentDraws record picked (1..208, or 209 for the next,
    // not yet entered draw), and the totalDraws that window saw when it opened; while it is
    // open, selectedDraw = entryTotalDraws - 209 + entrySlot.
    std::int16_t entrySlot = 208;
    std::int16_t entryTotalDraws = 0;
    // The numbers selected on the entry grid, ascending, 0 for a place not yet chosen.
    std::array<std::uint8_t, 5> entryNumbers {};

    // The user's history file, where saves go; empty when the history is not saved anywhere.
    std::string historyPath;
    // Why saves to historyPath are refused, or empty when they may go there: set at start-up
    // when an invalid file at historyPath could not be moved aside, which a save would replace.
    std::string historySaveRefusal;
};

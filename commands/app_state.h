#pragma once

#include "draw_history.h"
#include "random_numbers.h"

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
    std::int16_t ViewState = 0;

    // The shared selections. testedNumber (1..35) is never reset by a window; drawsToTest
    // (1..6, a row of spanTable) is 0 until a window that uses it opens and resets it to 1.
    std::int16_t testedNumber = 1;
    std::int16_t drawsToTest = 0;

    RandomSet randomNumbers {};
    std::mt19937 randomGenerator;

    // The user's history file, where saves go; empty when the history is not saved anywhere.
    std::string historyPath;
};
